#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Every test program of a folder collects its QtTest classes with
// TABEL_TEST(Class); the shared main runs them all (or only the classes
// named on the command line as `-class Name`).
namespace tabel::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;
void registerTest(const char *name, TestFactory factory);

template <typename T>
struct Registrar
{
    explicit Registrar(const char *name)
    {
        registerTest(name, [] { return std::make_unique<T>(); });
    }
};

} // namespace tabel::test

#define TABEL_TEST(Class) \
    static const tabel::test::Registrar<Class> tabel_registrar_##Class(#Class);
