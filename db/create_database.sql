-- Role and database of the plant, created by the superuser. psql variable: dbname.
SELECT NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'sys') AS need_role \gset
\if :need_role
CREATE ROLE sys LOGIN SUPERUSER PASSWORD 'wobnexu';
\endif
ALTER ROLE sys SET DateStyle = 'ISO, DMY';
-- ICU Russian collation: order by fio sorts Russian names, upper() maps Cyrillic.
CREATE DATABASE :"dbname" OWNER sys TEMPLATE template0 ENCODING 'UTF8'
    LOCALE_PROVIDER icu ICU_LOCALE 'ru-RU' LOCALE 'C.UTF-8';
ALTER DATABASE :"dbname" SET DateStyle = 'ISO, DMY';
