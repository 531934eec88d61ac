-- The database the client expects: the production-accounting schema accounts_dep and the
-- parts of the wider enterprise system it reads (persons, classifier, goods, departments,
-- staff positions, roles). Run by psql with ON_ERROR_STOP inside an empty database; the
-- database's locale, collation and DateStyle are set by whoever creates the database.

SET client_min_messages = warning;

CREATE SCHEMA accounts_dep;
CREATE SCHEMA cmn_contractor;
CREATE SCHEMA cmn_classifier;
CREATE SCHEMA cmn_gds_and_srv;
CREATE SCHEMA cmn_department;
CREATE SCHEMA hrms_staffpos;
CREATE SCHEMA adm_role;

-- The client casts to these names unqualified, so they live in public.
CREATE DOMAIN public.t_id AS numeric(15,0);
CREATE DOMAIN public.t_integer AS integer;
CREATE DOMAIN public.t_money AS numeric(15,2);

-- Ids 7777..7781 are fixed meanings in the client (utility work, average piece rate and the
-- three share operations); generators of kinds, goods and operations step over them.
CREATE FUNCTION accounts_dep.next_free_id(seq regclass) RETURNS bigint
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  v bigint;
BEGIN
  LOOP
    v := nextval(seq);
    EXIT WHEN v NOT BETWEEN 7777 AND 7781;
  END LOOP;
  RETURN v;
END
$$;

CREATE FUNCTION accounts_dep.refuse_reserved_delete() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF OLD.id BETWEEN 7777 AND 7781 THEN
    RAISE EXCEPTION 'Запись % (%) служебная и не может быть удалена', OLD.id, TG_TABLE_NAME;
  END IF;
  RETURN OLD;
END
$$;

---------------------------------------------------------------------------------------------
-- Wider system: departments, staff positions, roles (read by the worker editor)
---------------------------------------------------------------------------------------------

CREATE SEQUENCE cmn_department.department_id_seq;
CREATE TABLE cmn_department.department (
  id            t_id PRIMARY KEY DEFAULT nextval('cmn_department.department_id_seq'),
  id_branch     t_id,
  s_code        varchar(254),
  s_caption     varchar(254) NOT NULL,
  s_description varchar(4000),
  id_parent     t_id
);
ALTER SEQUENCE cmn_department.department_id_seq OWNED BY cmn_department.department.id;

CREATE SEQUENCE hrms_staffpos.staffpos_id_seq;
CREATE TABLE hrms_staffpos.staffpos (
  id            t_id PRIMARY KEY DEFAULT nextval('hrms_staffpos.staffpos_id_seq'),
  id_department t_id,
  s_code        varchar(254),
  s_caption     varchar(254) NOT NULL,
  d_begin       date,
  d_end         date,
  s_description varchar(4000)
);
ALTER SEQUENCE hrms_staffpos.staffpos_id_seq OWNED BY hrms_staffpos.staffpos.id;

CREATE SEQUENCE adm_role.roles_id_seq;
CREATE TABLE adm_role.roles (
  id        t_id PRIMARY KEY DEFAULT nextval('adm_role.roles_id_seq'),
  s_name    varchar(30) NOT NULL,
  s_caption varchar(254),
  d_begin   date,
  d_end     date,
  b_active  varchar(5) DEFAULT 'true'
);
ALTER SEQUENCE adm_role.roles_id_seq OWNED BY adm_role.roles.id;

---------------------------------------------------------------------------------------------
-- Wider system: classifier. Nomenclature groups are the level-2 items of classifier 1.
---------------------------------------------------------------------------------------------

CREATE TABLE cmn_classifier.classifier (
  id        t_id PRIMARY KEY,
  s_code    varchar(254),
  s_caption varchar(254) NOT NULL
);

CREATE SEQUENCE cmn_classifier.item_id_seq START 3;

-- The client inserts a group naming only s_caption and b_excluded: the defaults make it a
-- level-2 item under the root item 1 of the nomenclature classifier.
CREATE TABLE cmn_classifier.item (
  id              t_id PRIMARY KEY DEFAULT nextval('cmn_classifier.item_id_seq'),
  id_classifier   t_id NOT NULL DEFAULT 1 REFERENCES cmn_classifier.classifier (id),
  id_level        t_id NOT NULL DEFAULT 2,
  id_parent       t_id DEFAULT 1,
  s_code          varchar(254),
  s_caption       varchar(254) NOT NULL,
  s_description   varchar(4000),
  d_excluded_date date,
  b_excluded      integer NOT NULL DEFAULT 0
);
ALTER SEQUENCE cmn_classifier.item_id_seq OWNED BY cmn_classifier.item.id;
CREATE INDEX item_level_idx ON cmn_classifier.item (id_level);

-- Keeps the exclusion date with the "not in use" mark the client writes.
CREATE FUNCTION cmn_classifier.item_excluded_date() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.b_excluded = 0 THEN
    NEW.d_excluded_date := NULL;
  ELSIF NEW.d_excluded_date IS NULL
        OR (TG_OP = 'UPDATE' AND OLD.b_excluded = 0) THEN
    NEW.d_excluded_date := current_date;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER item_excluded_date BEFORE INSERT OR UPDATE OF b_excluded ON cmn_classifier.item
  FOR EACH ROW EXECUTE FUNCTION cmn_classifier.item_excluded_date();

-- The root item and the service item hold the reserved goods; neither is a group.
CREATE FUNCTION cmn_classifier.refuse_root_delete() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF OLD.id IN (1, 2) THEN
    RAISE EXCEPTION 'Элемент классификатора % служебный и не может быть удален', OLD.id;
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER item_keep_roots BEFORE DELETE ON cmn_classifier.item
  FOR EACH ROW EXECUTE FUNCTION cmn_classifier.refuse_root_delete();

INSERT INTO cmn_classifier.classifier (id, s_code, s_caption) VALUES (1, 'NOM', 'Номенклатура');
INSERT INTO cmn_classifier.item (id, id_classifier, id_level, id_parent, s_code, s_caption)
VALUES (1, 1, 1, NULL, 'NOM', 'Номенклатура'),
       (2, 1, 1, NULL, 'SRV', 'Служебные позиции');

---------------------------------------------------------------------------------------------
-- Wider system: goods. Products of the client are goods, seen through accounts_dep.izdel.
---------------------------------------------------------------------------------------------

CREATE SEQUENCE cmn_gds_and_srv.gds_and_srv_id_seq;
CREATE TABLE cmn_gds_and_srv.gds_and_srv (
  id            t_id PRIMARY KEY
                DEFAULT accounts_dep.next_free_id('cmn_gds_and_srv.gds_and_srv_id_seq'),
  s_caption     varchar(254) NOT NULL,
  s_description varchar(4000) DEFAULT '',
  id_msm_bs     t_id DEFAULT 6,
  massa         numeric(18,6) DEFAULT 0,
  id_class_item t_id
);
ALTER SEQUENCE cmn_gds_and_srv.gds_and_srv_id_seq OWNED BY cmn_gds_and_srv.gds_and_srv.id;
CREATE INDEX gds_and_srv_class_item_idx ON cmn_gds_and_srv.gds_and_srv (id_class_item);
CREATE TRIGGER gds_and_srv_keep_reserved BEFORE DELETE ON cmn_gds_and_srv.gds_and_srv
  FOR EACH ROW EXECUTE FUNCTION accounts_dep.refuse_reserved_delete();

---------------------------------------------------------------------------------------------
-- Workers. The client writes accounts_dep.person; statements that show names read
-- cmn_contractor.person, matching a worker by id or by s_code (the id as digits), so every
-- worker has exactly one person row there with the same id and s_code = id.
---------------------------------------------------------------------------------------------

CREATE TABLE accounts_dep.person (
  id            integer PRIMARY KEY GENERATED BY DEFAULT AS IDENTITY,
  fio           varchar(254) NOT NULL,
  s_staffpos_hl varchar(254) DEFAULT ''
);

CREATE TABLE cmn_contractor.person (
  id        integer PRIMARY KEY,
  s_code    varchar(254) NOT NULL CHECK (s_code ~ '^[0-9]+$'),
  s_caption varchar(254)
);
-- The daily sheet's statements join "(w_id=person.id or s_code::t_id=w_id)": without this index
-- the server casts every person's code for every record of the shift; with it, a BitmapOr of
-- two index lookups per record. (db/person_code_index.sql adds it on a plant's server.)
CREATE INDEX person_s_code_t_id_idx ON cmn_contractor.person ((s_code::t_id));

CREATE FUNCTION accounts_dep.person_to_contractor() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    INSERT INTO cmn_contractor.person (id, s_code, s_caption)
    VALUES (NEW.id, NEW.id::text, NEW.fio)
    ON CONFLICT (id) DO UPDATE SET s_code = EXCLUDED.s_code, s_caption = EXCLUDED.s_caption;
    RETURN NEW;
  ELSIF TG_OP = 'UPDATE' THEN
    UPDATE cmn_contractor.person
       SET id = NEW.id, s_code = NEW.id::text, s_caption = NEW.fio
     WHERE id = OLD.id;
    RETURN NEW;
  ELSE
    DELETE FROM cmn_contractor.person WHERE id = OLD.id;
    RETURN OLD;
  END IF;
END
$$;
CREATE TRIGGER person_to_contractor AFTER INSERT OR UPDATE OR DELETE ON accounts_dep.person
  FOR EACH ROW EXECUTE FUNCTION accounts_dep.person_to_contractor();

---------------------------------------------------------------------------------------------
-- Products, operation kinds, operations and their prices
---------------------------------------------------------------------------------------------

CREATE VIEW accounts_dep.izdel AS
SELECT g.id,
       g.s_caption::varchar(254) AS marka,
       i.s_caption::varchar(255) AS nom,
       g.massa,
       g.id_class_item,
       g.id_class_item AS id_nom
  FROM cmn_gds_and_srv.gds_and_srv g
  LEFT JOIN cmn_classifier.item i ON i.id = g.id_class_item;

CREATE SEQUENCE accounts_dep.vid_oper_id_seq;
CREATE TABLE accounts_dep.vid_oper (
  id  integer PRIMARY KEY DEFAULT accounts_dep.next_free_id('accounts_dep.vid_oper_id_seq'),
  vid varchar(128) NOT NULL
);
ALTER SEQUENCE accounts_dep.vid_oper_id_seq OWNED BY accounts_dep.vid_oper.id;
CREATE TRIGGER vid_oper_keep_reserved BEFORE DELETE ON accounts_dep.vid_oper
  FOR EACH ROW EXECUTE FUNCTION accounts_dep.refuse_reserved_delete();

CREATE SEQUENCE accounts_dep.oper_id_seq;
CREATE TABLE accounts_dep.oper (
  id       integer PRIMARY KEY DEFAULT accounts_dep.next_free_id('accounts_dep.oper_id_seq'),
  vid      integer NOT NULL REFERENCES accounts_dep.vid_oper (id),
  naimen   smallint NOT NULL DEFAULT 0,
  i_id     integer NOT NULL,
  cena_new numeric DEFAULT 0
);
ALTER SEQUENCE accounts_dep.oper_id_seq OWNED BY accounts_dep.oper.id;
CREATE INDEX oper_i_id_idx ON accounts_dep.oper (i_id);
CREATE INDEX oper_vid_idx ON accounts_dep.oper (vid);
CREATE TRIGGER oper_keep_reserved BEFORE DELETE ON accounts_dep.oper
  FOR EACH ROW EXECUTE FUNCTION accounts_dep.refuse_reserved_delete();

-- Price rows go with their operation: the client deletes operations without their prices.
CREATE TABLE accounts_dep.norm (
  id    integer PRIMARY KEY GENERATED BY DEFAULT AS IDENTITY,
  o_id  integer NOT NULL REFERENCES accounts_dep.oper (id) ON DELETE CASCADE,
  price double precision NOT NULL DEFAULT 0,
  norma integer DEFAULT 0,
  prize integer DEFAULT 0
);
CREATE INDEX norm_o_id_idx ON accounts_dep.norm (o_id);

---------------------------------------------------------------------------------------------
-- Production records and the pending lists of shares
---------------------------------------------------------------------------------------------

CREATE TABLE accounts_dep.smena (
  id            integer PRIMARY KEY GENERATED BY DEFAULT AS IDENTITY,
  data          date NOT NULL,
  smena         integer NOT NULL,
  w_id          integer NOT NULL,
  i_id          integer NOT NULL,
  o_id          integer NOT NULL,
  cena          double precision NOT NULL DEFAULT 0,
  kol_vo        numeric NOT NULL DEFAULT 0,
  brak          integer NOT NULL DEFAULT 0,
  color         integer NOT NULL DEFAULT 0,
  "time"        integer NOT NULL DEFAULT 0,
  vvod          timestamp DEFAULT now(),
  ok            char(2) DEFAULT 'no',
  prize         double precision DEFAULT 0,
  id_doc        t_id DEFAULT 0,
  id_doc_item   t_id DEFAULT 0,
  id_gds_use    t_id DEFAULT 0,
  id_cons_use   t_id DEFAULT 0,
  f_gds_qty_use double precision DEFAULT 0
);
-- The daily sheet reads one date and shift; timesheets and reports read a worker's period.
CREATE INDEX smena_data_smena_idx ON accounts_dep.smena (data, smena);
CREATE INDEX smena_w_id_data_idx ON accounts_dep.smena (w_id, data);
CREATE INDEX smena_i_id_idx ON accounts_dep.smena (i_id);

CREATE TABLE accounts_dep.person_temp (
  id        integer PRIMARY KEY GENERATED BY DEFAULT AS IDENTITY,
  id_smena  integer NOT NULL,
  id_person integer NOT NULL,
  f_count   numeric(18,6) DEFAULT 0,
  f_time    numeric(18,6) DEFAULT 0,
  type      integer DEFAULT 1
);
CREATE INDEX person_temp_id_smena_idx ON accounts_dep.person_temp (id_smena);

CREATE TABLE accounts_dep.painting_temp (
  id      integer PRIMARY KEY GENERATED BY DEFAULT AS IDENTITY,
  id_p    t_id NOT NULL,
  id_i    t_id,
  id_o    t_id,
  f_count numeric(18,6) DEFAULT 0,
  f_time  numeric(18,6) DEFAULT 0,
  color   integer DEFAULT 0
);
CREATE INDEX painting_temp_id_p_idx ON accounts_dep.painting_temp (id_p);

---------------------------------------------------------------------------------------------
-- Utility work (7777) and average piece rate (7778), by hours
---------------------------------------------------------------------------------------------

CREATE TABLE accounts_dep.fatigue (
  id        integer PRIMARY KEY GENERATED BY DEFAULT AS IDENTITY,
  id_nom    t_id,
  id_o      t_id NOT NULL,
  id_p      t_id NOT NULL,
  d_date    date NOT NULL,
  i_mnth    integer,
  i_year    integer,
  i_smena   integer DEFAULT 1,
  cnt       integer NOT NULL DEFAULT 0,
  price     numeric DEFAULT 0,
  i_holiday integer NOT NULL DEFAULT 0,
  i_night   integer NOT NULL DEFAULT 0
);
CREATE INDEX fatigue_d_date_idx ON accounts_dep.fatigue (d_date);
CREATE INDEX fatigue_id_p_d_date_idx ON accounts_dep.fatigue (id_p, d_date);
CREATE INDEX fatigue_month_idx ON accounts_dep.fatigue (i_year, i_mnth, id_o);
CREATE INDEX fatigue_id_nom_idx ON accounts_dep.fatigue (id_nom);

---------------------------------------------------------------------------------------------
-- Monthly timesheet: shift rows (smena 1..4, i_type 0) and rows of utility work and average
-- piece rate (smena 0, i_type 7777/7778, per night flag and nomenclature group).
---------------------------------------------------------------------------------------------

CREATE TABLE accounts_dep.h_tabel (
  id      integer PRIMARY KEY GENERATED BY DEFAULT AS IDENTITY,
  w_id    integer NOT NULL,
  month   integer NOT NULL CHECK (month BETWEEN 1 AND 12),
  year    integer NOT NULL,
  smena   integer NOT NULL DEFAULT 0,
  i_type  integer NOT NULL DEFAULT 0,
  i_night integer NOT NULL DEFAULT 0,
  id_nom  t_id,
  d1 integer, d2 integer, d3 integer, d4 integer, d5 integer, d6 integer, d7 integer,
  d8 integer, d9 integer, d10 integer, d11 integer, d12 integer, d13 integer, d14 integer,
  d15 integer, d16 integer, d17 integer, d18 integer, d19 integer, d20 integer, d21 integer,
  d22 integer, d23 integer, d24 integer, d25 integer, d26 integer, d27 integer, d28 integer,
  d29 integer, d30 integer, d31 integer
);
CREATE INDEX h_tabel_worker_idx ON accounts_dep.h_tabel (w_id, year, month, smena);
CREATE INDEX h_tabel_period_idx ON accounts_dep.h_tabel (year, month, i_type);

---------------------------------------------------------------------------------------------
-- Version row: the newest build stamp that ran here and the decimal separator of SQL text.
-- Stamp 0 so that the first client to start raises it.
---------------------------------------------------------------------------------------------

CREATE TABLE accounts_dep.ver (
  d     integer,
  t     integer,
  delim varchar(255)
);
INSERT INTO accounts_dep.ver (d, t, delim) VALUES (0, 0, '.');

---------------------------------------------------------------------------------------------
-- Money per nomenclature group, worker and date (payroll summary)
---------------------------------------------------------------------------------------------

CREATE VIEW accounts_dep.v_nom_f AS
SELECT f.id_nom,
       f.id_p,
       sum(f.cnt * f.price)::t_money AS f_sum,
       f.d_date
  FROM accounts_dep.fatigue f
 GROUP BY f.id_nom, f.id_p, f.d_date;

-- A record counts under its product's group; the share records of painting operators and
-- crew helpers (products 7780, 7781) fall under the service item "Служебные позиции".
CREATE VIEW accounts_dep.v_nom_s AS
SELECT g.id_class_item AS id_nom,
       s.w_id AS id_p,
       sum((s.kol_vo - s.brak) * s.cena::numeric)::t_money AS f_sum,
       s.data AS d_date
  FROM accounts_dep.smena s
  JOIN cmn_gds_and_srv.gds_and_srv g ON g.id = s.i_id
 GROUP BY g.id_class_item, s.w_id, s.data;

---------------------------------------------------------------------------------------------
-- Reserved rows.
-- Kinds, products and operations 7777 (utility work) and 7778 (average piece rate) with one
-- price row each: the price per hour offered by the utility-work entry.
-- Share records of production (smena.o_id 7779 helper worker, 7780 painting operator, 7781
-- crew helper) must show on the daily sheet, whose statement inner-joins smena to izdel, oper
-- and vid_oper; so each share operation has an oper row of its own reserved kind, and the
-- painting and crew shares (written with product 7780/7781) have goods of those ids. A helper
-- share keeps the product of the record it was taken from. The share operations have no price
-- row, so the operation list and its picker never offer them; the reserved kinds and goods do
-- show in the kinds and products lists (nothing there breaks on them), and deleting any
-- reserved kind, good or operation is refused above. Reserved goods sit under the service
-- item 2, which is not a nomenclature group (level 1), so group lists and pickers skip it.
---------------------------------------------------------------------------------------------

INSERT INTO accounts_dep.vid_oper (id, vid) VALUES
  (7777, 'Хоз. работы'),
  (7778, 'среднесдельная'),
  (7779, 'Подсобный рабочий'),
  (7780, 'Оператор покраски'),
  (7781, 'Подсобный рабочий бригады');

INSERT INTO cmn_gds_and_srv.gds_and_srv (id, s_caption, s_description, id_msm_bs, massa,
                                         id_class_item) VALUES
  (7777, 'Хоз. работы', '', 6, 0, 2),
  (7778, 'Среднесдельная', '', 6, 0, 2),
  (7780, 'Покраска (доля оператора)', '', 6, 0, 2),
  (7781, 'Бригада (доля подсобного)', '', 6, 0, 2);

INSERT INTO accounts_dep.oper (id, vid, naimen, i_id, cena_new) VALUES
  (7777, 7777, 0, 7777, 100),
  (7778, 7778, 0, 7778, 120),
  (7779, 7779, 0, 7779, 0),
  (7780, 7780, 0, 7780, 0),
  (7781, 7781, 0, 7781, 0);

INSERT INTO accounts_dep.norm (o_id, price, norma, prize) VALUES
  (7777, 100, 0, 0),
  (7778, 120, 0, 0);

---------------------------------------------------------------------------------------------
-- The client's account (created outside this script) gets everything.
---------------------------------------------------------------------------------------------

DO $$
DECLARE
  s text;
BEGIN
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'sys') THEN
    FOREACH s IN ARRAY ARRAY['accounts_dep', 'cmn_contractor', 'cmn_classifier',
                             'cmn_gds_and_srv', 'cmn_department', 'hrms_staffpos',
                             'adm_role'] LOOP
      EXECUTE format('GRANT USAGE ON SCHEMA %I TO sys', s);
      EXECUTE format('GRANT ALL ON ALL TABLES IN SCHEMA %I TO sys', s);
      EXECUTE format('GRANT ALL ON ALL SEQUENCES IN SCHEMA %I TO sys', s);
      EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO sys', s);
    END LOOP;
    GRANT USAGE ON DOMAIN public.t_id, public.t_integer, public.t_money TO sys;
  END IF;
END
$$;
