#pragma once

// Ids the database reserves; no generator hands them out.
namespace core {

// Operation kinds of the work paid by the hour; each has an operation and a
// good of the same id.
constexpr int kUtilityWorkOperation = 7777;
constexpr int kAveragePieceRateOperation = 7778;

// Operations of the share records in smena.o_id: a helper worker's, a painting
// operator's and a crew helper's share of a record.
constexpr int kHelperShareOperation = 7779;
constexpr int kPaintingShareOperation = 7780;
constexpr int kCrewShareOperation = 7781;

// The hour-work kinds, operations and goods: listed, but never changed, picked
// or deleted from a list.
constexpr bool isHourWorkId(int id)
{
    return id == kUtilityWorkOperation || id == kAveragePieceRateOperation;
}

} // namespace core
