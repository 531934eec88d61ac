-- Demo data of a small plant, loaded into a database made from schema.sql:
--   psql -v ON_ERROR_STOP=1 [-v size=large] -f db/demo_data.sql
-- size small (default): 60 workers, three months of records up to today.
-- size large: 500 workers, twelve months.
-- The same seed gives the same plant on the same day; dates are relative to current_date.

\set ON_ERROR_STOP 1
\if :{?size}
\else
\set size small
\endif
\set QUIET 1
SET client_min_messages = warning;
SET datestyle = 'ISO, DMY';
-- Parallel plans would call random() in another order.
SET max_parallel_workers_per_gather = 0;

DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM accounts_dep.person) THEN
    RAISE EXCEPTION 'demo data: the database already has workers';
  END IF;
END
$$;

CREATE TEMP TABLE demo_param AS
SELECT :'size'::text AS size,
       CASE WHEN :'size' = 'large' THEN 500 ELSE 60 END AS n_workers,
       CASE WHEN :'size' = 'large' THEN 24 ELSE 12 END AS per_group,
       (current_date - CASE WHEN :'size' = 'large' THEN interval '12 months'
                            ELSE interval '3 months' END)::date + 1 AS d_first;

DO $$
BEGIN
  IF (SELECT size FROM demo_param) NOT IN ('small', 'large') THEN
    RAISE EXCEPTION 'demo data: size must be small or large';
  END IF;
END
$$;

SELECT setseed(0.2024) AS seeded \gset

---------------------------------------------------------------------------------------------
-- Departments, staff positions, roles of the wider system
---------------------------------------------------------------------------------------------

INSERT INTO cmn_department.department (id_branch, s_code, s_caption, s_description)
VALUES (1, '01', 'Сборочный цех', 'Сборка готовой продукции'),
       (1, '02', 'Механический цех', 'Механическая обработка'),
       (1, '03', 'Покрасочный участок', 'Порошковая и жидкая покраска'),
       (1, '04', 'Заготовительный участок', 'Резка, гибка, штамповка'),
       (1, '05', 'Сварочный участок', NULL),
       (1, '06', 'Склад готовой продукции', NULL);

INSERT INTO hrms_staffpos.staffpos (id_department, s_code, s_caption, d_begin)
SELECT d.id, s.code, s.caption, DATE '2007-01-01'
  FROM (VALUES ('01', '101', 'Сборщик металлоконструкций'),
               ('01', '102', 'Подсобный рабочий'),
               ('01', '103', 'Мастер смены'),
               ('02', '201', 'Слесарь механосборочных работ'),
               ('02', '202', 'Сверловщик'),
               ('03', '301', 'Маляр'),
               ('03', '302', 'Оператор покрасочной камеры'),
               ('04', '401', 'Резчик металла'),
               ('04', '402', 'Штамповщик'),
               ('05', '501', 'Электросварщик'),
               ('06', '601', 'Кладовщик'),
               ('06', '602', 'Упаковщик')) s (dep, code, caption)
  JOIN cmn_department.department d ON d.s_code = s.dep;

INSERT INTO adm_role.roles (s_name, s_caption, d_begin, b_active)
VALUES ('worker', 'Рабочий', DATE '2007-01-01', 'true'),
       ('foreman', 'Мастер смены', DATE '2007-01-01', 'true'),
       ('painter', 'Оператор покраски', DATE '2007-01-01', 'true'),
       ('storekeeper', 'Кладовщик', DATE '2007-01-01', 'true'),
       ('guest', 'Гость', DATE '2007-01-01', 'false');

---------------------------------------------------------------------------------------------
-- Nomenclature groups (one no longer in use), products, operation kinds, operations, prices
---------------------------------------------------------------------------------------------

CREATE TEMP TABLE demo_group (n int, prefix text, caption text, excluded int);
INSERT INTO demo_group VALUES
  (1, 'СТ', 'Стеллажи металлические', 0),
  (2, 'ША', 'Шкафы архивные', 0),
  (3, 'ВС', 'Верстаки слесарные', 0),
  (4, 'ТЛ', 'Тележки складские', 0),
  (5, 'ОГ', 'Ограждения', 0),
  (6, 'КР', 'Кронштейны', 0),
  (7, 'КН', 'Контейнеры сетчатые', 0),
  (8, 'ЛС', 'Лестницы', 0),
  (9, 'ЗГ', 'Заготовки общего назначения', 0),
  (10, 'СП', 'Снято с производства', 1);

INSERT INTO cmn_classifier.item (s_code, s_caption, s_description, b_excluded, d_excluded_date)
SELECT prefix, caption, 'Номенклатурная группа ' || prefix, excluded,
       CASE WHEN excluded = 1 THEN current_date - 400 END
  FROM demo_group ORDER BY n;

ALTER TABLE demo_group ADD COLUMN item_id numeric;
UPDATE demo_group g SET item_id = i.id
  FROM cmn_classifier.item i WHERE i.id_level = 2 AND i.s_caption = g.caption;

-- Kinds 2 and 3 are the painting kinds (the painting operator's chooser filters on them).
CREATE TEMP TABLE demo_kind (id int, vid text, naimen int, base numeric, paint boolean);
INSERT INTO demo_kind VALUES
  (1, 'Сборка', 0, 24, false),
  (2, 'Покраска', 0, 16, true),
  (3, 'Грунт краска', 0, 11, true),
  (4, 'Резка', 1, 6, false),
  (5, 'Гибка', 1, 5, false),
  (6, 'Сварка', 0, 28, false),
  (7, 'Зачистка', 1, 4, false),
  (8, 'Сверловка', 1, 3.2, false),
  (9, 'Упаковка', 0, 2.5, false),
  (10, 'Штамповка', 1, 3.8, false),
  (11, 'Контроль ОТК', 0, 1.6, false),
  (12, 'Порошковая краска', 0, 19, true);
INSERT INTO accounts_dep.vid_oper (id, vid) SELECT id, vid FROM demo_kind ORDER BY id;
SELECT setval('accounts_dep.vid_oper_id_seq', 12) AS seq \gset

CREATE TEMP TABLE demo_product AS
SELECT row_number() OVER (ORDER BY g.n, j) AS n, g.n AS grp, g.item_id,
       g.prefix || '-' || to_char(100 + j * 5 + g.n, 'FM000')
         || (ARRAY['', '', '', '-01', '-02', 'М', 'У', '.1'])[1 + floor(random() * 8)::int]
         AS marka,
       round((0.2 + random() * 5.8)::numeric, 3) AS massa,
       round((0.6 + random() * 1.8)::numeric, 2) AS factor
  FROM demo_group g
 CROSS JOIN demo_param prm
 CROSS JOIN LATERAL generate_series(1, CASE WHEN g.excluded = 1 THEN prm.per_group / 2
                                            ELSE prm.per_group END) j;

INSERT INTO cmn_gds_and_srv.gds_and_srv (s_caption, s_description, id_msm_bs, massa, id_class_item)
SELECT marka, '', 6, massa, item_id FROM demo_product ORDER BY n;
ALTER TABLE demo_product ADD COLUMN id int;
UPDATE demo_product p SET id = g.id
  FROM cmn_gds_and_srv.gds_and_srv g WHERE g.s_caption = p.marka;

-- Three to five kinds per product, each with one to three price rows; a few operations are
-- new and have no price yet.
CREATE TEMP TABLE demo_pk AS
SELECT p.n AS pn, p.id AS i_id, p.factor, k.id AS kind, k.naimen, k.base, random() AS r
  FROM demo_product p CROSS JOIN demo_kind k;
CREATE TEMP TABLE demo_pn AS
SELECT n AS pn, 3 + floor(random() * 3)::int AS m FROM demo_product;

CREATE TEMP TABLE demo_newop AS
SELECT pk.*, round(pk.base * pk.factor, 2) AS price,
       CASE WHEN random() < 0.03 THEN 0 ELSE 1 + floor(random() * 3)::int END AS nprices
  FROM (SELECT pk.*, row_number() OVER (PARTITION BY pk.pn ORDER BY pk.r) AS rk
          FROM demo_pk pk) pk
  JOIN demo_pn pn ON pn.pn = pk.pn
 WHERE pk.rk <= pn.m;

INSERT INTO accounts_dep.oper (vid, naimen, i_id, cena_new)
SELECT kind, naimen, i_id, price FROM demo_newop ORDER BY pn, kind;

INSERT INTO accounts_dep.norm (o_id, price, norma, prize)
SELECT o.id, round(n.price * (1 - 0.05 * (row_no - 1)), 2)::double precision, (row_no - 1) * 50,
       CASE WHEN row_no = 1 THEN 0 ELSE 5 END
  FROM demo_newop n
  JOIN accounts_dep.oper o ON o.i_id = n.i_id AND o.vid = n.kind
 CROSS JOIN LATERAL generate_series(1, n.nprices) row_no
 ORDER BY o.id, row_no;

-- Priced operations, numbered for random picks.
CREATE TEMP TABLE demo_op AS
SELECT row_number() OVER (ORDER BY o.id) AS k, o.id AS oper_id, o.i_id, o.vid AS kind,
       dk.paint, min(n.price) AS min_price
  FROM accounts_dep.oper o
  JOIN accounts_dep.norm n ON n.o_id = o.id
  JOIN demo_kind dk ON dk.id = o.vid
 WHERE o.id NOT BETWEEN 7777 AND 7781
 GROUP BY o.id, o.i_id, o.vid, dk.paint;
CREATE INDEX ON demo_op (k);
SELECT count(*) AS n_ops FROM demo_op \gset

---------------------------------------------------------------------------------------------
-- Workers: surname and initials; home shift; a few painting operators and crew helpers
---------------------------------------------------------------------------------------------

CREATE TEMP TABLE demo_worker (n int, fio text, shift int, role text, dept text, id int);
DO $$
DECLARE
  surnames text[] := ARRAY[
    'Абрамов', 'Алексеев', 'Андреев', 'Антонов', 'Баранов', 'Белов', 'Белоусов', 'Беляев',
    'Бирюков', 'Блинов', 'Богданов', 'Быков', 'Васильев', 'Виноградов', 'Власов', 'Волков',
    'Воробьев', 'Гаврилов', 'Герасимов', 'Голубев', 'Горбунов', 'Григорьев', 'Гусев',
    'Давыдов', 'Денисов', 'Дмитриев', 'Егоров', 'Елин', 'Ёлкин', 'Ершов', 'Жуков', 'Зайцев',
    'Захаров', 'Зуев', 'Иванов', 'Ильин', 'Калинин', 'Карпов', 'Киселев', 'Ковалев',
    'Козлов', 'Колесников', 'Комаров', 'Кондратьев', 'Копылов', 'Королев', 'Крылов',
    'Кудрявцев', 'Кузнецов', 'Кузьмин', 'Лебедев', 'Лазарев', 'Макаров', 'Максимов',
    'Медведев', 'Мельников', 'Миронов', 'Михайлов', 'Морозов', 'Назаров', 'Никитин',
    'Николаев', 'Новиков', 'Орлов', 'Осипов', 'Павлов', 'Петров', 'Поляков', 'Пономарев',
    'Попов', 'Романов', 'Рябов', 'Савельев', 'Семенов', 'Сергеев', 'Сидоров', 'Смирнов',
    'Соколов', 'Соловьев', 'Степанов', 'Тарасов', 'Тимофеев', 'Титов', 'Федоров', 'Филиппов',
    'Фролов', 'Харитонов', 'Цветков', 'Чернов', 'Шарапов', 'Шубин', 'Щербаков', 'Юдин',
    'Яковлев', 'Ястребов', 'Иванова', 'Петрова', 'Смирнова', 'Кузнецова', 'Ёлкина'];
  letters text[] := ARRAY['А', 'Б', 'В', 'Г', 'Д', 'Е', 'И', 'К', 'Л', 'М', 'Н', 'О', 'П',
                          'Р', 'С', 'Т', 'Ф', 'Ю', 'Я'];
  depts text[] := ARRAY['Сборочный цех', 'Сборочный цех', 'Механический цех',
                        'Заготовительный участок', 'Сварочный участок',
                        'Склад готовой продукции'];
  total int := (SELECT n_workers FROM demo_param);
  i int;
  f text;
  r double precision;
  v_shift int;
  v_role text;
BEGIN
  FOR i IN 1 .. total LOOP
    LOOP
      f := surnames[1 + floor(random() * array_length(surnames, 1))::int] || ' '
           || letters[1 + floor(random() * array_length(letters, 1))::int] || '.'
           || letters[1 + floor(random() * array_length(letters, 1))::int] || '.';
      EXIT WHEN NOT EXISTS (SELECT 1 FROM demo_worker WHERE fio = f);
    END LOOP;
    r := random();
    v_shift := CASE WHEN r < 0.45 THEN 1 WHEN r < 0.80 THEN 2 ELSE 3 END;
    v_role := CASE i % 20 WHEN 7 THEN 'paint' WHEN 13 THEN 'crew' ELSE 'work' END;
    -- Today's first shift shows every kind of share.
    IF i IN (7, 13) THEN
      v_shift := 1;
    END IF;
    INSERT INTO demo_worker (n, fio, shift, role, dept)
    VALUES (i, f, v_shift, v_role,
            CASE v_role WHEN 'paint' THEN 'Покрасочный участок'
                        WHEN 'crew' THEN 'Сборочный цех'
                        ELSE depts[1 + floor(random() * array_length(depts, 1))::int] END);
  END LOOP;
END
$$;

INSERT INTO accounts_dep.person (fio, s_staffpos_hl)
SELECT fio, dept FROM demo_worker ORDER BY n;
UPDATE demo_worker w SET id = p.id FROM accounts_dep.person p WHERE p.fio = w.fio;

CREATE TEMP TABLE demo_regular AS
SELECT row_number() OVER (ORDER BY n) AS k, id, shift FROM demo_worker WHERE role = 'work';
SELECT count(*) AS n_regular FROM demo_regular \gset

---------------------------------------------------------------------------------------------
-- Production records: every day up to today (weekends too), in the worker's shift, one to
-- three operations a day, now and then overtime (shift 4). Prices follow the client's rule:
-- the lowest price, doubled on a weekend, times 1.2 in shift 3 and 1.5 in shift 4.
---------------------------------------------------------------------------------------------

CREATE TEMP TABLE demo_day AS
SELECT d::date AS d, extract(isodow FROM d) IN (6, 7) AS weekend
  FROM demo_param prm, generate_series(prm.d_first, current_date, interval '1 day') d;

CREATE TEMP TABLE demo_wd AS
SELECT w.id AS w_id, w.shift AS home, dd.d, dd.weekend,
       random() AS r_work, random() AS r_shift, random() AS r_n, random() AS r_h,
       random() AS r_ot, random() AS r_f, random() AS r_g, random() AS r_cnt
  FROM demo_worker w CROSS JOIN demo_day dd
 WHERE w.role = 'work';

ALTER TABLE demo_wd ADD COLUMN work boolean, ADD COLUMN shift int, ADD COLUMN nrec int,
                    ADD COLUMN hours int;
UPDATE demo_wd SET
  work = r_work < CASE WHEN d = current_date AND home = 1 THEN 0.95
                       WHEN weekend THEN 0.2 ELSE 0.82 END,
  shift = CASE WHEN r_shift < 0.04 AND d <> current_date THEN home % 3 + 1 ELSE home END,
  nrec = 1 + floor(r_n * 3)::int,
  hours = CASE WHEN r_h < 0.08 THEN 11 WHEN r_h < 0.12 THEN 4 ELSE 8 END;

CREATE TEMP TABLE demo_rec AS
SELECT wd.w_id, wd.d, wd.weekend, wd.shift, k,
       (wd.hours / wd.nrec + CASE WHEN k = 1 THEN wd.hours % wd.nrec ELSE 0 END) AS time,
       random() AS r_op, random() AS r_q, random() AS r_b, random() AS r_c, random() AS r_ok,
       random() AS r_v
  FROM demo_wd wd CROSS JOIN LATERAL generate_series(1, wd.nrec) k
 WHERE wd.work;
INSERT INTO demo_rec
SELECT wd.w_id, wd.d, wd.weekend, 4, 1, 2 + floor(wd.r_ot * 100)::int % 3,
       random(), random(), random(), random(), random(), random()
  FROM demo_wd wd
 WHERE wd.work AND wd.r_ot < 0.06;

-- The confirmation mark: old records confirmed, the last days mostly still open.
CREATE FUNCTION pg_temp.demo_ok(d date, r double precision) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN d < current_date - 7 THEN
                CASE WHEN r < 0.7 THEN 'ok' WHEN r < 0.95 THEN 'да' ELSE 'no' END
              WHEN d < current_date - 1 THEN CASE WHEN r < 0.3 THEN 'ok' ELSE 'no' END
              ELSE 'no' END
$$;

INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, "time",
                                vvod, ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use,
                                id_cons_use)
SELECT DISTINCT ON (x.w_id, x.d, x.shift, x.oper_id, x.color)
       x.w_id, x.i_id, x.oper_id, x.cena, x.kol_vo, least(x.brak, x.kol_vo - 1), x.d, x.shift,
       x.color, x.time, x.vvod, x.ok, x.prize, 0, 0, 0, 0, 0
  FROM (SELECT r.w_id, r.d, r.shift, r.time, o.oper_id, o.i_id,
               round((o.min_price * CASE WHEN r.weekend THEN 2 ELSE 1 END
                      * CASE r.shift WHEN 3 THEN 1.2 WHEN 4 THEN 1.5 ELSE 1 END)::numeric,
                     4)::double precision AS cena,
               greatest(1, round(r.time * (250 + r.r_q * 300) / o.min_price))::numeric AS kol_vo,
               CASE WHEN r.r_b < 0.1 THEN 1 + floor(r.r_b * 30)::int ELSE 0 END AS brak,
               CASE WHEN o.paint
                    THEN (ARRAY[1, 7035, 9016, 3020, 5015, 1])[1 + floor(r.r_c * 6)::int]
                    ELSE 0 END AS color,
               least(r.d + CASE WHEN r.r_v < 0.8 THEN 0 ELSE 1 END, current_date) AS vvod,
               pg_temp.demo_ok(r.d, r.r_ok) AS ok,
               CASE WHEN r.r_v > 0.97 THEN 10 ELSE 0 END AS prize
          FROM demo_rec r
          JOIN demo_op o ON o.k = 1 + floor(r.r_op * :n_ops)::int) x
 ORDER BY x.w_id, x.d, x.shift, x.oper_id, x.color;

---------------------------------------------------------------------------------------------
-- Shares: helper workers of a record (7779), painting operators (7780) and crew helpers
-- (7781), computed as the entry windows compute them.
---------------------------------------------------------------------------------------------

CREATE TEMP TABLE demo_src AS
SELECT s.id, s.w_id, s.i_id, s.o_id, s.cena, s.kol_vo, s.brak, s.data, s.smena, s.color,
       s."time", random() AS r_pick, random() AS r_who, random() AS r_hours, random() AS r_ok
  FROM accounts_dep.smena s
 WHERE s.o_id < 7777 AND s."time" >= 2 AND s.kol_vo > s.brak
 ORDER BY s.id;

INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, "time",
                                vvod, ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use,
                                id_cons_use)
SELECT DISTINCT ON (h.helper, h.i_id, h.data, h.smena, h.color)
       h.helper, h.i_id, 7779, h.hours * h.rate, 1, 0, h.data, h.smena, h.color, h.hours,
       h.data,
       pg_temp.demo_ok(h.data, h.r_ok), 0, 0, 0, 0, 0, 0
  FROM (SELECT src.*, rg.id AS helper,
               1 + floor(src.r_hours * least(src."time", 4))::int AS hours,
               round((0.7 * src.cena * (src.kol_vo - src.brak) / src."time")::numeric, 2) AS rate
          FROM demo_src src
          JOIN demo_regular rg ON rg.k = 1 + floor(src.r_who * :n_regular)::int
         WHERE src.r_pick < CASE WHEN src.data = current_date AND src.smena = 1 THEN 0.25
                                 ELSE 0.03 END
           AND rg.id <> src.w_id) h
 ORDER BY h.helper, h.i_id, h.data, h.smena, h.color, h.id;

-- Painting operators take up to two painting records of their day and shift at 1.2 of the
-- record's hourly pay; crew helpers up to two records of any kind at 0.7.
CREATE TEMP TABLE demo_share_day AS
SELECT w.id AS w_id, w.role, w.shift, dd.d, random() AS r_work, random() AS r_ok
  FROM demo_worker w CROSS JOIN demo_day dd
 WHERE w.role IN ('paint', 'crew');
DELETE FROM demo_share_day
 WHERE r_work >= CASE WHEN d = current_date THEN 1.0
                      WHEN extract(isodow FROM d) IN (6, 7) THEN 0.3 ELSE 0.85 END;

INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, "time",
                                vvod, ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use,
                                id_cons_use)
SELECT p.w_id, p.op, p.op, sum(p.hours * p.rate), 1, 0, p.d, p.shift, p.op, sum(p.hours),
       p.d, pg_temp.demo_ok(p.d, min(p.r_ok)), 0, 0, 0, 0, 0, 0
  FROM (SELECT sd.w_id, sd.d, sd.shift, sd.r_ok,
               CASE sd.role WHEN 'paint' THEN 7780 ELSE 7781 END AS op,
               1 + (s.id + sd.w_id) % 3 AS hours,
               round(round((s.cena * (s.kol_vo - s.brak))::numeric, 2)
                     * CASE sd.role WHEN 'paint' THEN 1.2 ELSE 0.7 END / s."time", 2) AS rate,
               row_number() OVER (PARTITION BY sd.w_id, sd.d
                                  ORDER BY (s.id * 7919 + sd.w_id) % 101, s.id) AS rn
          FROM demo_share_day sd
          JOIN accounts_dep.smena s ON s.data = sd.d AND s.smena = sd.shift AND s."time" > 0
                                   AND s.o_id < 7777
         WHERE sd.role = 'crew'
            OR s.o_id IN (SELECT oper_id FROM demo_op WHERE paint)) p
 WHERE p.rn <= 2
 GROUP BY p.w_id, p.d, p.shift, p.op
 ORDER BY p.d, p.w_id;

---------------------------------------------------------------------------------------------
-- Utility work (7777) and average piece rate (7778) on days without production
---------------------------------------------------------------------------------------------

INSERT INTO accounts_dep.fatigue (id_nom, id_o, id_p, d_date, i_mnth, i_year, i_smena, cnt, price,
                                  i_holiday, i_night)
SELECT x.id_nom, x.kind, x.w_id, x.d, extract(month FROM x.d), extract(year FROM x.d), 1, x.cnt,
       trim_scale(CASE x.kind WHEN 7777 THEN 100 ELSE 120 END
                  * CASE WHEN x.weekend THEN 2 ELSE 1 END
                  * CASE WHEN x.night = 1 THEN 1.2 ELSE 1 END),
       CASE WHEN x.weekend THEN 1 ELSE 0 END, x.night
  FROM (SELECT wd.w_id, wd.d, wd.weekend,
               CASE WHEN wd.r_f < 0.25 THEN 7777 ELSE 7778 END AS kind,
               CASE WHEN wd.r_f < 0.25 THEN 4 + floor(wd.r_cnt * 5)::int ELSE 8 END AS cnt,
               CASE WHEN wd.home = 3 THEN 1 ELSE 0 END AS night,
               g.item_id AS id_nom
          FROM demo_wd wd
          JOIN demo_group g ON g.n = 1 + floor(wd.r_g * 9)::int
         WHERE NOT wd.work
           AND wd.r_f < CASE WHEN wd.weekend THEN 0.03 ELSE 0.33 END) x
 ORDER BY x.d, x.w_id;

-- Average-piece-rate rows of finished months carry the computed rate (as the list's
-- "Расчитать ср.сд." leaves them); the current month keeps the fixed price of the kind.
UPDATE accounts_dep.fatigue f
   SET price = coalesce((
         SELECT CASE WHEN coalesce(sum(s."time"), 0) = 0 THEN 0
                     ELSE (sum((s.kol_vo - s.brak)
                               * ((s.cena + s.cena * f.i_night * 0.2)
                                  * CASE WHEN f.i_holiday = 0 THEN 1 ELSE 2 END))
                           / sum(s."time"))::numeric(10,2) END
           FROM accounts_dep.smena s
          WHERE s.w_id = f.id_p
            AND s.data >= make_date(f.i_year, f.i_mnth, 1)
            AND s.data < make_date(f.i_year, f.i_mnth, 1) + interval '1 month'), 0)
 WHERE f.id_o = 7778
   AND make_date(f.i_year, f.i_mnth, 1) < date_trunc('month', current_date);

---------------------------------------------------------------------------------------------
-- Monthly timesheet rows, as the timesheet rebuilds make them (so a rebuild changes nothing):
-- a row per worker, month and shift (overtime shift 4 included) with each day's hours; a row
-- per worker, kind, night flag and group for hourly work.
---------------------------------------------------------------------------------------------

DO $$
DECLARE
  days_smena text;
  days_fatigue text;
  cols text;
BEGIN
  SELECT string_agg(format('d%s', k), ', ' ORDER BY k),
         string_agg(format('max(tim) FILTER (WHERE extract(day FROM day) = %s)', k), ', '
                    ORDER BY k)
    INTO cols, days_smena
    FROM generate_series(1, 31) k;
  days_fatigue := days_smena;

  EXECUTE format(
    'INSERT INTO accounts_dep.h_tabel (w_id, month, year, smena, %s)
     SELECT w_id, extract(month FROM day), extract(year FROM day), smena, %s
       FROM (SELECT w_id, smena, data AS day, sum("time") AS tim
               FROM accounts_dep.smena GROUP BY w_id, smena, data) t
      GROUP BY w_id, extract(year FROM day), extract(month FROM day), smena
      ORDER BY 3, 2, 1, 4', cols, days_smena);

  EXECUTE format(
    'INSERT INTO accounts_dep.h_tabel (w_id, month, year, i_type, i_night, id_nom, %s)
     SELECT id_p, extract(month FROM day), extract(year FROM day), id_o, i_night, id_nom, %s
       FROM (SELECT id_p, id_o, i_night, id_nom, d_date AS day, sum(cnt) AS tim
               FROM accounts_dep.fatigue GROUP BY id_p, id_o, i_night, id_nom, d_date) t
      GROUP BY id_p, id_o, i_night, id_nom, extract(year FROM day), extract(month FROM day)
      ORDER BY 3, 2, 1, 4', cols, days_fatigue);
END
$$;

ANALYZE;

\set QUIET 0
SELECT 'accounts_dep.person' AS "table", count(*) AS "rows" FROM accounts_dep.person
UNION ALL SELECT 'cmn_classifier.item (groups)', count(*) FROM cmn_classifier.item
                                                  WHERE id_level = 2
UNION ALL SELECT 'accounts_dep.izdel', count(*) FROM accounts_dep.izdel
UNION ALL SELECT 'accounts_dep.vid_oper', count(*) FROM accounts_dep.vid_oper
UNION ALL SELECT 'accounts_dep.oper', count(*) FROM accounts_dep.oper
UNION ALL SELECT 'accounts_dep.norm', count(*) FROM accounts_dep.norm
UNION ALL SELECT 'accounts_dep.smena', count(*) FROM accounts_dep.smena
UNION ALL SELECT 'accounts_dep.smena shares', count(*) FROM accounts_dep.smena
                                                WHERE o_id BETWEEN 7779 AND 7781
UNION ALL SELECT 'accounts_dep.fatigue', count(*) FROM accounts_dep.fatigue
UNION ALL SELECT 'accounts_dep.h_tabel', count(*) FROM accounts_dep.h_tabel;
