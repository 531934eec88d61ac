-- What the database promises the client, checked on a database made from db/schema.sql alone:
-- defaults, the izdel view, the worker mirror in cmn_contractor.person, the reserved ids,
-- the money views, the collation, and the client's own statements (values filled in) running
-- against a small fixture. Everything happens in one transaction that is rolled back, so the
-- script leaves the database as it found it (sequences aside, which it restores).
--
-- Run: psql -v ON_ERROR_STOP=1 -f tests/sql/checks.sql

\set ON_ERROR_STOP 1
\set QUIET 1
SET client_min_messages = warning;
-- The client writes dates as DD.MM.YYYY text; a cloned database does not inherit the
-- DateStyle of its template, so the session sets it here.
SET datestyle = 'ISO, DMY';

BEGIN;

CREATE FUNCTION pg_temp.check(ok boolean, what text) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
  IF ok IS NOT TRUE THEN
    RAISE EXCEPTION 'check failed: %', what;
  END IF;
  RETURN true;
END
$$;

-- Runs a statement that must be refused and tells whether it was.
CREATE FUNCTION pg_temp.refused(stmt text) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE stmt;
  RETURN false;
EXCEPTION WHEN others THEN
  RETURN true;
END
$$;

-- The server's plan of a statement, as text.
CREATE FUNCTION pg_temp.plan(stmt text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  line text;
  result text := '';
BEGIN
  FOR line IN EXECUTE 'EXPLAIN ' || stmt LOOP
    result := result || line || E'\n';
  END LOOP;
  RETURN result;
END
$$;

\echo '== locale: upper/lower of Cyrillic, Russian ordering'
select pg_temp.check(upper('краска') = 'КРАСКА', 'upper maps Cyrillic') as c \gset
select pg_temp.check(lower('ЁЛКИН Яковлев') = 'ёлкин яковлев', 'lower maps Cyrillic') as c \gset
select pg_temp.check(upper('Грунт краска') like '%КРАСКА%', 'operation kind test') as c \gset
select pg_temp.check(
         array_agg(x order by x) = array['Абрамов', 'Елин', 'Ёлкин', 'Жуков', 'Яковлев'],
         'Russian names sort alphabetically: ' || array_agg(x order by x)::text) as c
  from unnest(array['Яковлев', 'Ёлкин', 'Жуков', 'Абрамов', 'Елин']) x \gset

\echo '== version row'
select pg_temp.check(count(*) = 1 and min(d) = 0 and min(t) = 0 and min(delim) = '.',
                     'one version row with stamp 0 and delim .') as c
  from accounts_dep.ver \gset
update accounts_dep.ver set d = 20370305, t = 32707;
select pg_temp.check(d = 20370305 and t = 32707, 'version row can be raised') as c
  from accounts_dep.ver \gset

\echo '== reserved rows'
select pg_temp.check(count(*) = 5, 'kinds 7777..7781') as c
  from accounts_dep.vid_oper where id between 7777 and 7781 \gset
select pg_temp.check(string_agg(vid, '|' order by id) = 'Хоз. работы|среднесдельная',
                     'names of kinds 7777, 7778') as c
  from accounts_dep.vid_oper where id in (7777, 7778) \gset
select pg_temp.check(count(*) = 5, 'operations 7777..7781 with their own kinds') as c
  from accounts_dep.oper where id between 7777 and 7781 and vid = id \gset
select pg_temp.check(count(*) = 2 and count(distinct o_id) = 2, 'one price row each for 7777, 7778')
    as c
  from accounts_dep.norm where o_id in (7777, 7778) \gset
select pg_temp.check(count(*) = 0, 'share operations have no price row') as c
  from accounts_dep.norm where o_id between 7779 and 7781 \gset
select pg_temp.check(count(*) = 4, 'products 7777, 7778, 7780, 7781 in izdel') as c
  from accounts_dep.izdel where id in (7777, 7778, 7780, 7781) \gset
select pg_temp.check(pg_temp.refused('delete from cmn_gds_and_srv.gds_and_srv  where id=7780'),
                     'reserved good cannot be deleted') as c \gset
select pg_temp.check(pg_temp.refused('delete from accounts_dep.oper o where o.i_id =7781'),
                     'reserved operation cannot be deleted') as c \gset
select pg_temp.check(pg_temp.refused('delete from accounts_dep.vid_oper where id=7779'),
                     'reserved kind cannot be deleted') as c \gset

\echo '== id generators skip 7777..7781'
select last_value as seq_vid_last, is_called as seq_vid_called
  from accounts_dep.vid_oper_id_seq \gset
select last_value as seq_oper_last, is_called as seq_oper_called
  from accounts_dep.oper_id_seq \gset
select last_value as seq_gds_last, is_called as seq_gds_called
  from cmn_gds_and_srv.gds_and_srv_id_seq \gset
select setval('accounts_dep.vid_oper_id_seq', 7775) as c \gset
select setval('accounts_dep.oper_id_seq', 7776) as c \gset
select setval('cmn_gds_and_srv.gds_and_srv_id_seq', 7776) as c \gset
insert into accounts_dep.vid_oper(vid) values('Проверка-1');
insert into accounts_dep.vid_oper(vid) values('Проверка-2');
select pg_temp.check(array_agg(id order by id) = array[7776, 7782], 'kind ids ' ||
                     array_agg(id order by id)::text) as c
  from accounts_dep.vid_oper where vid like 'Проверка-%' \gset
INSERT INTO cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, id_class_item)VALUES('ПРОВЕРКА', '', 6, 1,2);
select pg_temp.check(id = 7782, 'good id after 7776 is 7782') as c
  from cmn_gds_and_srv.gds_and_srv where s_caption = 'ПРОВЕРКА' \gset
insert into accounts_dep.oper(vid, naimen, i_id, cena_new)values (7782, 0, 7782, 0);
select pg_temp.check(max(id) = 7782, 'operation id after 7776 is 7782') as c
  from accounts_dep.oper where i_id = 7782 \gset
delete from accounts_dep.oper where i_id = 7782;
delete from cmn_gds_and_srv.gds_and_srv where id = 7782;
delete from accounts_dep.vid_oper where vid like 'Проверка-%';
select setval('accounts_dep.vid_oper_id_seq', :seq_vid_last, :'seq_vid_called') as c \gset
select setval('accounts_dep.oper_id_seq', :seq_oper_last, :'seq_oper_called') as c \gset
select setval('cmn_gds_and_srv.gds_and_srv_id_seq', :seq_gds_last, :'seq_gds_called') as c \gset

\echo '== nomenclature groups (inserted as the group editor does)'
INSERT INTO cmn_classifier.item(s_caption, b_excluded) VALUES('Стеллажи', 0);
INSERT INTO cmn_classifier.item(s_caption, b_excluded) VALUES('Шкафы', 0);
INSERT INTO cmn_classifier.item(s_caption, b_excluded) VALUES('Архив', 1);
select id as g1 from cmn_classifier.item where s_caption = 'Стеллажи' \gset
select id as g2 from cmn_classifier.item where s_caption = 'Шкафы' \gset
select id as g3 from cmn_classifier.item where s_caption = 'Архив' \gset
select pg_temp.check(bool_and(id_level = 2 and id_classifier = 1 and id_parent = 1)
                     and count(*) = 3, 'new items are level-2 groups of the classifier') as c
  from cmn_classifier.item where id in (:g1, :g2, :g3) \gset
select pg_temp.check(
         string_agg(s_caption || ':' || s_excl, '|' order by s_caption) = 'Архив:V|Стеллажи:|Шкафы:',
         'group list shows the new groups, excluded marked V, reserved items absent') as c
  from (
select *, case when b_excluded=1  then 'V' else '' end as s_excl from cmn_classifier.item where id_level=2 order by s_caption
  ) q \gset
select pg_temp.check(d_excluded_date = current_date, 'exclusion date follows the mark') as c
  from cmn_classifier.item where id = :g3 \gset
UPDATE cmn_classifier.item SET s_caption='Шкафы', b_excluded=0 where id=:g2;

\echo '== products through the goods table'
select pg_temp.check(cnt = 0, 'mark not yet present') as c from (
select count(*) as cnt from accounts_dep.izdel where upper(marka)='СТ-100'
  ) q \gset
INSERT INTO cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, id_class_item)VALUES('СТ-100', '', 6, 2.5,:g1);
INSERT INTO cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, id_class_item)VALUES('шк-200', '', 6, 1,:g2);
INSERT INTO cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, id_class_item)VALUES('ВРЕМЕННОЕ', '', 6, 1,:g2);
select id as i1 from cmn_gds_and_srv.gds_and_srv where s_caption = 'СТ-100' \gset
select id as i2 from cmn_gds_and_srv.gds_and_srv where s_caption = 'шк-200' \gset
select id as i3 from cmn_gds_and_srv.gds_and_srv where s_caption = 'ВРЕМЕННОЕ' \gset
select pg_temp.check(marka = 'СТ-100' and nom = 'Стеллажи' and massa = 2.5
                     and id_class_item = :g1 and id_nom = :g1,
                     'izdel shows the good under its id with its group name') as c
  from accounts_dep.izdel where id = :i1 \gset
select pg_temp.check(cnt = 1, 'duplicate mark found whatever its case') as c from (
select count(*) as cnt from accounts_dep.izdel where upper(marka)='ШК-200'
  ) q \gset
select pg_temp.check(cnt = 0, 'own mark is not a duplicate on change') as c from (
select count(*) as cnt from accounts_dep.izdel where upper(marka)='ШК-200'and id<>:i2
  ) q \gset
UPDATE cmn_gds_and_srv.gds_and_srv SET s_caption='ШК-200', s_description='', id_msm_bs=6, massa=1.5, id_class_item=:g2 where id=:i2;
select pg_temp.check(marka = 'ШК-200' and nom = 'Шкафы' and massa = 1.5, 'izdel follows a change')
    as c
  from accounts_dep.izdel where id = :i2 \gset
select pg_temp.check(count(*) >= 7 and bool_and(marka is not null), 'Izdel dataset') as c from (
select *  from accounts_dep.IZDEL order by marka
  ) q \gset

\echo '== operation kinds'
insert into accounts_dep.vid_oper(vid) values('Сборка');
insert into accounts_dep.vid_oper(vid) values('Покраска');
select id as k1 from accounts_dep.vid_oper where vid = 'Сборка' \gset
select id as k2 from accounts_dep.vid_oper where vid = 'Покраска' \gset
select pg_temp.check(cnt = 1, 'kind duplicate check ignores case') as c from (
select count(*) as cnt from accounts_dep.vid_oper where upper(vid)='ПОКРАСКА'
  ) q \gset
select pg_temp.check(cnt = 0, 'kind renamed to itself is no duplicate') as c from (
select count(*) as cnt from accounts_dep.vid_oper where upper(vid)='ПОКРАСКА' and id<>:k2
  ) q \gset
select pg_temp.check(count(*) = 7, 'Vid_oper dataset') as c from (
select * from accounts_dep.VID_OPER order by vid
  ) q \gset

\echo '== operations and prices'
insert into accounts_dep.oper(vid, naimen, i_id, cena_new)values (:k1, 0, :i1, 0);
insert into accounts_dep.oper(vid, naimen, i_id, cena_new)values (:k2, 1, :i2, 0);
insert into accounts_dep.oper(vid, naimen, i_id, cena_new)values (:k1, 0, :i3, 0);
select id as o1 from accounts_dep.oper where i_id = :i1 \gset
select id as o2 from accounts_dep.oper where i_id = :i2 \gset
select id as o3 from accounts_dep.oper where i_id = :i3 \gset
select pg_temp.check(cnt = 1, 'operation duplicate check') as c from (
select count(ID) as cnt from accounts_dep.OPER where vid=:k1 and naimen=0 and i_id=:i1
  ) q \gset
select pg_temp.check(cnt = 0, 'operation over itself is no duplicate') as c from (
select count(*) as cnt from accounts_dep.OPER where vid=:k1 and naimen=0 and i_id=:i1 and id<>:o1
  ) q \gset
update accounts_dep.oper set vid=:k1, naimen=0,  i_id=:i1 where id=:o1;
insert into accounts_dep.norm(o_id, norma, price, prize) values (:o1, 0, 12, 0);
insert into accounts_dep.norm(o_id, norma, price, prize) values (:o1, 100, 10, 0);
insert into accounts_dep.norm(o_id, norma, price, prize) values (:o2, 0, 5, 0);
insert into accounts_dep.norm(o_id, norma, price, prize) values (:o3, 0, 7, 0);
select pg_temp.check(
         count(*) = 5
         and count(*) filter (where id = :o1 and norma = 2 and cena = 10
                              and s_caption = 'Стеллажи' and nmn = 'Готовая продукция') = 1
         and count(*) filter (where id = :o2 and nmn = 'Заготовки') = 1
         and count(*) filter (where id in (7777, 7778)) = 2,
         'Oper lists priced operations with the lowest price, 7777 and 7778 included') as c
  from (
select izdel.MARKA, vid_oper.VID, oper.NAIMEN, i.s_caption, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, count(o_id) norma, min(price)::numeric cena, oper.id, oper.i_id, oper.VID as oper_vid
from accounts_dep.norm, accounts_dep.OPER, accounts_dep.IZDEL, accounts_dep.VID_OPER, cmn_classifier.item i
where OPER.i_id=IZDEL.id and norm.o_id=oper.id and oper.vid=vid_oper.id and i.id =izdel.id_class_item
group by izdel.MARKA, vid_oper.VID, oper.NAIMEN, oper.id, oper.i_id, oper.VID, i.s_caption
order by izdel.marka, vid_oper.vid, oper.naimen
  ) q \gset
select pg_temp.check(count(*) >= 5, 'price-list export statement') as c from (
select izdel.MARKA, vid_oper.VID, oper.NAIMEN, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.CENA_new as cena, oper.id, oper.i_id, oper.VID as oper_vid
from accounts_dep.OPER, accounts_dep.IZDEL, accounts_dep.VID_OPER
where OPER.i_id=IZDEL.id and oper.vid=vid_oper.id
order by izdel.marka, vid_oper.vid, oper.naimen
  ) q \gset
select pg_temp.check(marka = 'СТ-100', 'mark read back for the operation box') as c from (
select marka from accounts_dep.izdel where id=:i1
  ) q \gset

\echo '== workers mirrored into cmn_contractor.person'
INSERT INTO accounts_dep.person (fio, s_staffpos_hl)VALUES('Иванов И.П.', 'Сборочный цех');
INSERT INTO accounts_dep.person (fio, s_staffpos_hl)VALUES('Сидоров С.С.', 'Сборочный цех');
INSERT INTO accounts_dep.person (fio, s_staffpos_hl)VALUES('Ёлкин Е.Е.', 'Покрасочный участок');
INSERT INTO accounts_dep.person (fio, s_staffpos_hl)VALUES('Абрамов А.А.', '');
INSERT INTO accounts_dep.person (fio, s_staffpos_hl)VALUES('Петров П.П.', 'Склад');
select id as w1 from accounts_dep.person where fio = 'Иванов И.П.' \gset
select id as w2 from accounts_dep.person where fio = 'Сидоров С.С.' \gset
select id as w4 from accounts_dep.person where fio = 'Ёлкин Е.Е.' \gset
select id as w5 from accounts_dep.person where fio = 'Абрамов А.А.' \gset
select id as w3 from accounts_dep.person where fio = 'Петров П.П.' \gset
select pg_temp.check(count(*) = 1 and min(s_code) = :'w3' and min(s_caption) = 'Петров П.П.',
                     'new worker has one person row, s_code = id') as c
  from cmn_contractor.person where id = :w3 \gset
select pg_temp.check(count(*) = 1, 'found through s_code::integer') as c
  from cmn_contractor.person person where :w3=person.s_code::integer \gset
select pg_temp.check(count(*) = 1, 'found once through id or s_code::t_id') as c
  from cmn_contractor.person person where (:w3=person.id or s_code::t_id=:w3) \gset
UPDATE accounts_dep.person SET fio='Петровский П.П.', s_staffpos_hl='Склад' where accounts_dep.person.id=:w3;
select pg_temp.check(count(*) = 1 and min(s_caption) = 'Петровский П.П.', 'rename follows') as c
  from cmn_contractor.person person where :w3=person.s_code::integer \gset
delete from accounts_dep.person where id =:w3;
select pg_temp.check(count(*) = 0, 'deleted worker is gone') as c
  from cmn_contractor.person person where (:w3=person.id or s_code::t_id=:w3) \gset
select pg_temp.check(
         string_agg(fio, '|' order by n) = 'Абрамов А.А.|Ёлкин Е.Е.|Иванов И.П.|Сидоров С.С.',
         'Workers dataset in name order') as c
  from (select fio, row_number() over () n from (
select * from accounts_dep.person order by fio
  ) q) q2 \gset

\echo '== production records as the record editor writes them (05.03.2037, shift 1)'
select pg_temp.check(cnt = 0, 'no duplicate yet') as c from (
select count(id) as cnt from accounts_dep.SMENA where w_id=:w1 and o_id=:o1 and i_id=:i1 and data=to_date('05.03.2037', 'DD.MM.YYYY') and smena=1 and color=0
  ) q \gset
insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) values(:w1, :i1, :o1, 10,100, 10, to_date('05.03.2037', 'DD.MM.YYYY HH24:MI:SS'), 1, 0, 8, '05.03.2037', 'no', 0, 0, 0, 0, 0, 0) returning id as cur_id \gset r1_
select pg_temp.check(cnt = 0, 'h_tabel row absent') as c from (
select count(w_id) as cnt from accounts_dep.h_tabel where w_id=:w1 and smena=1 and month=3 and year=2037
  ) q \gset
select pg_temp.check(tim = 8, 'hours of the day') as c from (
select sum(time) as tim from accounts_dep.smena where w_id=:w1 and smena=1 and data=to_date('05.03.2037', 'DD.MM.YYYY') group by w_id, smena, data
  ) q \gset
insert into accounts_dep.h_tabel(smena, w_id, month, year, d5) values(1, :w1, 3, 2037, 8);
select pg_temp.check(i_type = 0 and i_night = 0 and smena = 1 and d5 = 8 and d4 is null,
                     'h_tabel defaults') as c
  from accounts_dep.h_tabel where w_id = :w1 \gset
insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) values(:w1, :i2, :o2, 5,40, 0, to_date('05.03.2037', 'DD.MM.YYYY HH24:MI:SS'), 1, 1, 2, '05.03.2037', 'no', 0, 0, 0, 0, 0, 0) returning id as cur_id \gset r2_
select pg_temp.check(cnt = 1, 'same entry is a duplicate') as c from (
select count(id) as cnt from accounts_dep.SMENA where w_id=:w1 and o_id=:o2 and i_id=:i2 and data=to_date('05.03.2037', 'DD.MM.YYYY') and smena=1 and color=1
  ) q \gset
select pg_temp.check(cnt = 0, 'changed row is not its own duplicate') as c from (
select count(id) as cnt from accounts_dep.SMENA where w_id=:w1 and o_id=:o2 and i_id=:i2 and data=to_date('05.03.2037', 'DD.MM.YYYY') and smena=1 and id<>:r2_cur_id and color=1
  ) q \gset
update accounts_dep.SMENA set w_id=:w1, i_id=:i2, o_id=:o2, cena=5, kol_vo=40, brak=0, data=to_date('05.03.2037', 'DD.MM.YYYY'), smena=1, color=1, time=2, vvod='06.03.2037', prize=0, id_doc=0, id_doc_item=0, f_gds_qty_use=0, id_gds_use=0, id_cons_use=0 where id=:r2_cur_id;
update accounts_dep.h_tabel set d5=10 where w_id=:w1 and smena=1 and month=3 and year=2037;
select pg_temp.check(vvod = '2037-03-06' and ok = 'no', 'update keeps ok, sets vvod') as c
  from accounts_dep.smena where id = :r2_cur_id \gset

\echo '== helper worker share (7779)'
insert into accounts_dep.person_temp(id_smena, id_person, f_count, f_time, type) values(:r1_cur_id,:w2, 78.75, 4,1);
select pg_temp.check(count(*) = 1 and min(f_count) = 315 and min(fio) = 'Сидоров С.С.',
                     'pending helper with amount hours x rate') as c from (
select pt.id as pt_id, pt.f_time, pt.f_time*pt.f_count as f_count,  p.* from accounts_dep.person p, accounts_dep.person_temp pt where p.id=pt.id_person and pt.id_smena =:r1_cur_id
  ) q \gset
select pt.id as pt1 from accounts_dep.person_temp pt where pt.id_smena = :r1_cur_id \gset
insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) values(:w2, :i1, 7779, 315.000000,1,0, to_date('05.03.2037', 'DD.MM.YYYY HH24:MI:SS'), 1, 0, 4.000000, Now(), 'no', 0, 0, 0, 0, 0, 0);
DELETE FROM accounts_dep.person_temp WHERE id=:pt1;
DELETE FROM accounts_dep.person_temp WHERE id_smena=:r1_cur_id;

\echo '== painting operator (7780) and crew helper (7781) shares'
select pg_temp.check(count(*) = 3
                     and count(*) filter (where i_id = :i2 and f_summ = 200 and t_time = 2
                                          and v_id = :k2) = 1,
                     'chooser lists the day''s records with time') as c from (
select s.id, s.i_id, s.o_id, s.w_id, sum(s.cena*(s.kol_vo-s.brak))::numeric(100,2) as f_summ, sum(s."time") as t_time, izdel.marka, vid_oper.vid, oper.naimen, color, s."data", s.smena, vid_oper.id v_id
from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena s,accounts_dep.vid_oper
where s.i_id=izdel.id and s.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and oper.vid=vid_oper.id and s.smena=1 and s.data='2037-03-05'::date and s."time" >0
group by s.id, s.i_id, s.o_id, s.w_id,izdel.marka, vid_oper.vid, oper.naimen,  color, vid_oper.id
order by izdel.marka, vid_oper.vid, oper.naimen, color
  ) q \gset
DELETE FROM accounts_dep.painting_temp WHERE id_p=:w4;
insert into accounts_dep.painting_temp(id_i, id_p, id_o, f_count, f_time, color) values(:i2,:w4, :o2, 120, 1, 1);
select pg_temp.check(count(*) = 1 and min(f_count) = 120 and min(marka) = 'ШК-200',
                     'pending painting list') as c from (
SELECT id_p, id_i, pt.id, id_o, i.marka, vo.vid, pt.color, pt.f_time, (pt.f_count*pt.f_time)::t_money f_count
FROM accounts_dep.painting_temp pt,accounts_dep.person p, accounts_dep.izdel i,accounts_dep.oper o,accounts_dep.vid_oper vo
where p.id=pt.id_p and pt.id_p =:w4 and pt.id_i=i.id and pt.id_o=o.id and o.vid=vo.id
  ) q \gset
select pg_temp.check(count(*) = 1 and min(f_count) = 120 and min(f_time) = 1,
                     'painting totals') as c from (
SELECT pt.id_p, sum(pt.f_count*pt.f_time)::t_money f_count,sum(pt.f_time)::t_money f_time
FROM accounts_dep.painting_temp pt,accounts_dep.person p, accounts_dep.izdel i,accounts_dep.oper o,accounts_dep.vid_oper vo
where p.id=pt.id_p and pt.id_p =:w4 and pt.id_i=i.id and pt.id_o=o.id and o.vid=vo.id group by pt.id_p
  ) q \gset
insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) values(:w4, 7780, 7780, 120.00,1,0, to_date('05.03.2037', 'DD.MM.YYYY HH24:MI:SS'), 1, 7780,1.00, '05.03.2037', 'no', 0, 0, 0, 0, 0, 0);
DELETE FROM accounts_dep.painting_temp WHERE id_p=:w4;
insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) values(:w5, 7781, 7781, 157.50,1,0, to_date('05.03.2037', 'DD.MM.YYYY HH24:MI:SS'), 1, 7781,2.00, '05.03.2037', 'no', 0, 0, 0, 0, 0, 0);

\echo '== daily sheet (Smena1..Smena4)'
select pg_temp.check(
         count(*) = 5 and count(distinct id) = 5
         and string_agg(fio || '/' || o_id || '/' || summa, '|' order by fio, o_id)
             = 'Абрамов А.А./7781/157.50|Ёлкин Е.Е./7780/120.00|Иванов И.П./' || :o1
               || '/900.00|Иванов И.П./' || :o2 || '/200.00|Сидоров С.С./7779/315.00'
         and count(*) filter (where o_id = 7779 and vid = 'Подсобный рабочий'
                              and marka = 'СТ-100') = 1
         and count(*) filter (where o_id = :o2 and nmn = 'Заготовки') = 1,
         'Smena1 lists records and the 7779/7780/7781 shares once each') as c from (
select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, smena.cena, person.s_caption fio, izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen, smena.brak, smena.kol_vo::numeric, round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, color, time, smena.ok, vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use
from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper
where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and oper.vid=vid_oper.id and smena.smena=1 and smena.data='2037-03-05 00:00:00'::timestamp and ok!='ta'
order by fio, izdel.marka, vid_oper.vid, oper.naimen, color
  ) q \gset
update accounts_dep.smena set ok='ok' where id=:r1_cur_id;
update accounts_dep.smena set ok='да' where id=:r2_cur_id;
update accounts_dep.smena set ok=null where o_id=7781;
select pg_temp.check(count(*) = 4 and count(*) filter (where ok in ('ok', 'да')) = 2,
                     'confirmed rows show, a null mark does not') as c from (
select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, smena.cena, person.s_caption fio, izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen, smena.brak, smena.kol_vo::numeric, round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, color, time, smena.ok, vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use
from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper
where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and oper.vid=vid_oper.id and smena.smena=1 and smena.data='2037-03-05 00:00:00'::timestamp and ok!='ta'
order by fio, izdel.marka, vid_oper.vid, oper.naimen, color
  ) q \gset
update accounts_dep.smena set ok='no' where o_id=7781;
select pg_temp.check(count(*) = 0, 'Smena4 empty') as c from (
select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, smena.cena, person.s_caption fio, izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen, smena.brak, smena.kol_vo::numeric, round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, color, time, smena.ok, vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use
from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper
where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and oper.vid=vid_oper.id and smena.smena=4 and smena.data='2037-03-05 00:00:00'::timestamp and ok<>'ta'
order by fio
  ) q \gset

\echo '== the daily sheet finds names through the code index'
select pg_temp.check(count(*) = 1, 'person_s_code_t_id_idx on (s_code::t_id)') as c
  from pg_indexes
 where schemaname = 'cmn_contractor' and tablename = 'person'
   and indexname = 'person_s_code_t_id_idx' and indexdef like '%((s_code)::t_id)%' \gset
-- The fixture is far too small for the planner to prefer an index of its own accord; with
-- sequential scans priced out, the plan shows whether the statement can use it at all.
SET LOCAL enable_seqscan = off;
select pg_temp.check(position('person_s_code_t_id_idx' in pg_temp.plan($stmt$
select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, smena.cena, person.s_caption fio, izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen, smena.brak, smena.kol_vo::numeric, round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, color, time, smena.ok, vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use, smena.id_cons_use
from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper
where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and oper.vid=vid_oper.id and smena.smena=1 and smena.data='2037-03-05 00:00:00'::timestamp and ok!='ta'
order by fio, izdel.marka, vid_oper.vid, oper.naimen, color
$stmt$)) > 0, 'the Smena1 statement can use the code index') as c \gset
RESET enable_seqscan;

\echo '== delete a record and fix the timesheet day (record of shift 2)'
insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) values(:w1, :i1, :o1, 10,5, 0, to_date('05.03.2037', 'DD.MM.YYYY HH24:MI:SS'), 2, 0, 3, '05.03.2037', 'no', 0, 0, 0, 0, 0, 0) returning id as cur_id \gset r4_
insert into accounts_dep.h_tabel(smena, w_id, month, year, d5) values(2, :w1, 3, 2037, 3);
update accounts_dep.smena set ok='ok' where id=:r4_cur_id;
delete from accounts_dep.smena where id=:r4_cur_id;
select count(*) as rows_left from (
select sum(time) as tim from accounts_dep.smena where w_id=:w1 and smena=2 and data=to_date('05.03.2037', 'DD.MM.YYYY') group by w_id, smena, data
  ) q \gset
select pg_temp.check(:rows_left = 0, 'no hours left in shift 2') as c \gset
delete from accounts_dep.h_tabel where w_id=:w1 and smena=2 and month=3 and year=2037;
select pg_temp.check(count(*) = 1, 'only the shift-1 row of the worker remains') as c
  from accounts_dep.h_tabel where w_id = :w1 \gset

\echo '== utility work and average piece rate'
select pg_temp.check(count(*) = 2 and string_agg(id || ':' || price, ',' order by id) = '7777:100,7778:120',
                     'type_work offers 7777 and 7778 with their prices') as c from (
select vo.id, vo.vid, n.price, (n.price*0) as summ from accounts_dep.vid_oper vo,accounts_dep.norm n, accounts_dep.oper o
where n.o_id =o.id and o.vid=vo.id and (vo.id = 7777 or vo.id = 7778)
  ) q \gset
INSERT INTO accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, i_smena, cnt, price, i_holiday, i_night)VALUES(:g1, 7777 ,:w1, '05.03.2037', 3, 2037, 1, 2, 100, 0, 0);
INSERT INTO accounts_dep.fatigue(id_nom, id_o, id_p, d_date, i_mnth, i_year, i_smena, cnt, price, i_holiday, i_night)VALUES(:g2, 7778 ,:w2, '05.03.2037', 3, 2037, 1, 4, 120, 0, 0);
select pg_temp.check(cnt = 0, 'no utility row yet') as c from (
select count(w_id) as cnt from accounts_dep.h_tabel where w_id=:w1 and i_type=7777 and month=3 and year=2037 and id_nom=:g1 and i_night=0
  ) q \gset
select pg_temp.check(tim = 2, 'utility hours of the day') as c from (
select sum(f.cnt) as tim from accounts_dep.fatigue f where f.id_p =:w1  and f.id_o=7777 and i_night=0 and id_nom=:g1 and f.d_date =to_date('05.03.2037', 'DD.MM.YYYY') group by f.id_p, f.d_date
  ) q \gset
insert into accounts_dep.h_tabel(i_type, w_id, month, year, d5, i_night, id_nom) values(7777, :w1, 3, 2037, 2, 0, :g1);
insert into accounts_dep.h_tabel(i_type, w_id, month, year, d5, i_night, id_nom) values(7778, :w2, 3, 2037, 4, 0, :g2);
update accounts_dep.h_tabel set d5=2 where w_id=:w1 and i_type=7777 and month=3 and year=2037 and i_night=0 and id_nom=:g1;
select pg_temp.check(smena = 0, 'utility rows default to smena 0') as c
  from accounts_dep.h_tabel where w_id = :w1 and i_type = 7777 \gset
select pg_temp.check(count(*) = 2
                     and string_agg(fio || '/' || s_caption || '/' || summ || '/' || s_holiday || s_night, '|' order by fio)
                         = 'Иванов И.П./Стеллажи/200/|Сидоров С.С./Шкафы/480/',
                     'utility list of the day') as c from (
select distinct vo.vid, p.fio, i.s_caption, (f.cnt*f.price) as summ,  f.*, case when f.i_holiday=0 then '' else '+' end as s_holiday, case when f.i_night=0 then '' else '+' end as s_night
from accounts_dep.fatigue f, cmn_classifier.item i, accounts_dep.person p,accounts_dep.vid_oper vo, accounts_dep.oper o
where f.id_nom =i.id and p.id=f.id_p and vo.id = f.id_o and o.i_id >=7777 and o.vid >=7777 and f.d_date = '2037-03-05'::date
order by p.fio, f.id
  ) q \gset
UPDATE accounts_dep.fatigue f SET price=coalesce((select case when coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  coalesce(sum((s.kol_vo-s.brak)*((s.cena+s.cena*f.i_night*0.2)*(case when f.i_holiday = 0 then 1 else 2 end)))/sum(time),0)::numeric(10,2) end as price  from accounts_dep.smena s, accounts_dep.izdel gas, accounts_dep.person p where  s.data<'01.4.2037' and s.data>='01.3.2037' and p.id=s.w_id and p.id=f.id_p group by p.id order by fio),0) where i_mnth = 3 and i_year = 2037 and id_o =7778;
select pg_temp.check(price = 78.75, 'average piece rate of the helper: 315 over 4 hours') as c
  from accounts_dep.fatigue where id_o = 7778 and id_p = :w2 \gset

\echo '== money views'
select pg_temp.check(
         string_agg(id_nom || '/' || id_p || '/' || f_sum, '|' order by id_nom, id_p)
           = :g1 || '/' || :w1 || '/200.00|' || :g2 || '/' || :w2 || '/315.00',
         'v_nom_f: hours x price per group, worker, date') as c
  from accounts_dep.v_nom_f where d_date = '2037-03-05' \gset
select pg_temp.check(
         string_agg(id_nom || '/' || id_p || '/' || f_sum, '|' order by id_nom, id_p)
           = '2/' || :w4 || '/120.00|2/' || :w5 || '/157.50|'
             || :g1 || '/' || :w1 || '/900.00|' || :g1 || '/' || :w2 || '/315.00|'
             || :g2 || '/' || :w1 || '/200.00',
         'v_nom_s: pay by the product''s group, worker, date') as c
  from accounts_dep.v_nom_s where d_date = '2037-03-05' \gset
select pg_temp.check(
         string_agg(s_nom || '/' || fio || '/' || sum_all || '/' || sum_all_12, '|'
                    order by s_nom, fio)
           = 'Служебные позиции/Абрамов А.А./157.50/131.25|'
             || 'Служебные позиции/Ёлкин Е.Е./120.00/100.00|'
             || 'Стеллажи/Иванов И.П./1100.00/916.67|Стеллажи/Сидоров С.С./315.00/262.50|'
             || 'Шкафы/Иванов И.П./200.00/166.67|Шкафы/Сидоров С.С./315.00/262.50',
         'payroll summary per group and worker') as c from (
select slct.fio, slct.s_caption s_nom, slct.id id_nom, sum(slct.sum)::numeric(15,2) sum_all, (sum(slct.sum)/1.2)::numeric(15,2) sum_all_12 from
(SELECT p.fio, i.s_caption, i.id, sum(nf.f_sum)::numeric(15,2) AS sum, nf.d_date FROM accounts_dep.v_nom_f nf, cmn_classifier.item i, accounts_dep.person p WHERE i.id = nf.id_nom AND p.id::numeric = nf.id_p::numeric and nf.d_date<'2037-04-01'::timestamp and nf.d_date>='2037-03-01'::timestamp GROUP BY i.id, i.s_caption, p.fio, nf.d_date
UNION
SELECT p.fio, i.s_caption, i.id, sum(ns.f_sum)::numeric(15,2) AS sum, ns.d_date FROM accounts_dep.v_nom_s ns, cmn_classifier.item i, accounts_dep.person p WHERE i.id::numeric = ns.id_nom::numeric AND p.id = ns.id_p and ns.d_date<'2037-04-01'::timestamp and ns.d_date>='2037-03-01'::timestamp GROUP BY i.id, i.s_caption, p.fio, ns.d_date) slct
group by slct.fio, slct.s_caption, slct.id order by slct.s_caption, slct.fio
  ) q \gset

\echo '== shift-time timesheet'
select pg_temp.check(count(*) = 1 and min(summ) = 10 and min(cena_all) = 1100
                     and min(average_price) = 110 and min(d5) = 10,
                     'H_Tabel_1 before the rebuild') as c from (
select person.s_caption fio,(coalesce(d1,0)+coalesce(d2,0)+coalesce(d3,0)+coalesce(d4,0)+coalesce(d5,0)+coalesce(d6,0)+coalesce(d7,0)+coalesce(d8,0)+coalesce(d9,0)+coalesce(d10,0)+coalesce(d11,0)+coalesce(d12,0)+coalesce(d13,0)+coalesce(d14,0)+coalesce(d15,0)+coalesce(d16,0)+coalesce(d17,0)+coalesce(d18,0)+coalesce(d19,0)+coalesce(d20,0)+coalesce(d21,0)+coalesce(d22,0)+coalesce(d23,0)+coalesce(d24,0)+coalesce(d25,0)+coalesce(d26,0)+coalesce(d27,0)+coalesce(d28,0)+coalesce(d29,0)+coalesce(d30,0)+coalesce(d31,0)) as summ,
case when (coalesce(d1,0)+coalesce(d2,0)+coalesce(d3,0)+coalesce(d4,0)+coalesce(d5,0)+coalesce(d6,0)+coalesce(d7,0)+coalesce(d8,0)+coalesce(d9,0)+coalesce(d10,0)+coalesce(d11,0)+coalesce(d12,0)+coalesce(d13,0)+coalesce(d14,0)+coalesce(d15,0)+coalesce(d16,0)+coalesce(d17,0)+coalesce(d18,0)+coalesce(d19,0)+coalesce(d20,0)+coalesce(d21,0)+coalesce(d22,0)+coalesce(d23,0)+coalesce(d24,0)+coalesce(d25,0)+coalesce(d26,0)+coalesce(d27,0)+coalesce(d28,0)+coalesce(d29,0)+coalesce(d30,0)+coalesce(d31,0))=0 then 0 else(sum(s.cena*(kol_vo-brak))/(coalesce(d1,0)+coalesce(d2,0)+coalesce(d3,0)+coalesce(d4,0)+coalesce(d5,0)+coalesce(d6,0)+coalesce(d7,0)+coalesce(d8,0)+coalesce(d9,0)+coalesce(d10,0)+coalesce(d11,0)+coalesce(d12,0)+coalesce(d13,0)+coalesce(d14,0)+coalesce(d15,0)+coalesce(d16,0)+coalesce(d17,0)+coalesce(d18,0)+coalesce(d19,0)+coalesce(d20,0)+coalesce(d21,0)+coalesce(d22,0)+coalesce(d23,0)+coalesce(d24,0)+coalesce(d25,0)+coalesce(d26,0)+coalesce(d27,0)+coalesce(d28,0)+coalesce(d29,0)+coalesce(d30,0)+coalesce(d31,0))) end ::numeric(10,2) as average_price, sum(s.cena*(kol_vo-brak))::numeric(10,2) as cena_all,
h_tabel.*
from accounts_dep.h_tabel, cmn_contractor.person, accounts_dep.smena s where
h_tabel.w_id=person.s_code::integer and h_tabel.smena=1 and month=3 and s.w_id = h_tabel.w_id and h_tabel.year=2037 and s.data >='2037-03-01'::timestamp and s.data <'2037-04-01'::timestamp
group by person.s_caption,h_tabel.w_id,h_tabel.month,h_tabel.year,h_tabel.smena,h_tabel.id
order by fio
  ) q \gset
-- The rebuild, for the one day that has records.
delete from accounts_dep.h_tabel where smena>0 and month=3 and year=2037;
select pg_temp.check(count(*) = 4 and sum(tim) = 17, 'day query of the rebuild') as c from (
 select smena, w_id, sum(time) as tim from accounts_dep.smena where data='2037-03-05'::timestamp group by smena,w_id
  ) q \gset
select pg_temp.check(cnt = 0, 'rebuild count') as c from (
select count(w_id) as cnt from accounts_dep.h_tabel h_tabel where w_id=:w1 and smena=1 and month=3 and year=2037
  ) q \gset
insert into accounts_dep.h_tabel(smena, w_id, month, year, d5) values(1, :w1, 3, 2037, 10);
update accounts_dep.h_tabel set d5='10' where w_id=:w1 and smena=1 and month=3 and year=2037;
insert into accounts_dep.h_tabel(smena, w_id, month, year, d5) values(1, :w2, 3, 2037, 4);
insert into accounts_dep.h_tabel(smena, w_id, month, year, d5) values(1, :w4, 3, 2037, 1);
insert into accounts_dep.h_tabel(smena, w_id, month, year, d5) values(1, :w5, 3, 2037, 2);
select pg_temp.check(count(*) = 4 and sum(sd5) = 23, 'print query sums every row per name') as c
  from (
select person.s_caption fio,sum(d1) as sd1,sum(d2) as sd2,sum(d3) as sd3,sum(d4) as sd4,sum(d5) as sd5,sum(d6) as sd6,sum(d7) as sd7,sum(d8) as sd8,sum(d9) as sd9,sum(d10) as sd10,sum(d11) as sd11,sum(d12) as sd12,sum(d13) as sd13,sum(d14) as sd14,sum(d15) as sd15,sum(d16) as sd16,sum(d17) as sd17,sum(d18) as sd18,sum(d19) as sd19,sum(d20) as sd20,sum(d21) as sd21,sum(d22) as sd22,sum(d23) as sd23,sum(d24) as sd24,sum(d25) as sd25,sum(d26) as sd26,sum(d27) as sd27,sum(d28) as sd28,sum(d29) as sd29,sum(d30) as sd30,sum(d31) as sd31 from accounts_dep.h_tabel, cmn_contractor.person person where
h_tabel.w_id=person.s_code::t_integer and month=3 and
year=2037 group by fio order by fio
  ) q \gset

\echo '== piecework, utility and general timesheets'
select pg_temp.check(
         count(*) = 4
         and count(*) filter (where id = :w1 and i_time = 10 and f_price = 1100
                              and average_price = 110 and d5 = 10) = 1,
         'H_Tabel0') as c from (
select p.s_caption fio, p.id,h.i_type,
(select sum(s.time) from accounts_dep.smena s where s.data<'2037-04-01'::timestamp and s.data>='2037-03-01'::timestamp and s.w_id=p.id) i_time,
(select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s where s.data<'2037-04-01'::timestamp and s.data>='2037-03-01'::timestamp and s.w_id=p.id) f_price,
(select case when coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else coalesce(sum((s.kol_vo-s.brak)*s.cena)/sum(time),0)::numeric(10,2) end from accounts_dep.smena s where s.data<'2037-04-01'::timestamp and s.data>='2037-03-01'::timestamp and s.w_id=p.id) average_price,
sum(h.d1) d1,sum(h.d2) d2,sum(h.d3) d3,sum(h.d4) d4,sum(h.d5) d5,sum(h.d6) d6,sum(h.d7) d7,sum(h.d8) d8,sum(h.d9) d9,sum(h.d10) d10,sum(h.d11) d11,sum(h.d12) d12,sum(h.d13) d13,sum(h.d14) d14,sum(h.d15) d15,sum(h.d16) d16,sum(h.d17) d17,sum(h.d18) d18,sum(h.d19) d19,sum(h.d20) d20,sum(h.d21) d21,sum(h.d22) d22,sum(h.d23) d23,sum(h.d24) d24,sum(h.d25) d25,sum(h.d26) d26,sum(h.d27) d27,sum(h.d28) d28,sum(h.d29) d29,sum(h.d30) d30,sum(h.d31) d31
from  cmn_contractor.person p, accounts_dep.h_tabel h
where h.year=2037 and h.month=3 and h.w_id=p.id and i_type=0
group by p.id, p.s_caption, h.i_type
order by fio
  ) q \gset
select pg_temp.check(count(*) = 1 and min(s_night) = 'дн.' and min(i_time) = 2
                     and min(f_price) = 200 and min(average_price) = 100,
                     'H_Tabel7777') as c from (
select p.s_caption fio, p.id,h.i_type, case when h.i_night=0 then 'дн.' else 'ноч.' end as s_night, h.i_night,
(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=p.id and f.id_o=7777 and f.i_night=h.i_night) i_time,
(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=p.id and f.id_o=7777 and f.i_night=h.i_night) f_price,
(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=p.id and f.id_o=7777 and f.i_night=h.i_night) average_price,
sum(h.d1) d1,sum(h.d2) d2,sum(h.d3) d3,sum(h.d4) d4,sum(h.d5) d5,sum(h.d6) d6,sum(h.d7) d7,sum(h.d8) d8,sum(h.d9) d9,sum(h.d10) d10,sum(h.d11) d11,sum(h.d12) d12,sum(h.d13) d13,sum(h.d14) d14,sum(h.d15) d15,sum(h.d16) d16,sum(h.d17) d17,sum(h.d18) d18,sum(h.d19) d19,sum(h.d20) d20,sum(h.d21) d21,sum(h.d22) d22,sum(h.d23) d23,sum(h.d24) d24,sum(h.d25) d25,sum(h.d26) d26,sum(h.d27) d27,sum(h.d28) d28,sum(h.d29) d29,sum(h.d30) d30,sum(h.d31) d31
from  cmn_contractor.person p, accounts_dep.h_tabel h
where h.year=2037 and h.month=3 and h.w_id=p.id and i_type=7777
group by p.id, p.s_caption, h.i_type, h.i_night
order by fio
  ) q \gset
select pg_temp.check(
         count(*) = 4
         and count(*) filter (where id = :w1 and i_time = 12 and f_price = 1300) = 1
         and count(*) filter (where id = :w2 and i_time = 8 and f_price = 630) = 1,
         'H_Tabel_all adds records and fatigue') as c from (
select p.s_caption fio, p.id,
coalesce((select sum(s.time) from accounts_dep.smena s where s.data<'2037-04-01'::timestamp and s.data>='2037-03-01'::timestamp and s.w_id=p.id),0)+
coalesce((select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=p.id),0) i_time,
coalesce((select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s where s.data<'2037-04-01'::timestamp and s.data>='2037-03-01'::timestamp and s.w_id=p.id),0)+
coalesce((select sum(f.cnt*f.price)::numeric(10,2)from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=p.id),0) f_price,
sum(h.d1) d1,sum(h.d2) d2,sum(h.d3) d3,sum(h.d4) d4,sum(h.d5) d5,sum(h.d6) d6,sum(h.d7) d7,sum(h.d8) d8,sum(h.d9) d9,sum(h.d10) d10,sum(h.d11) d11,sum(h.d12) d12,sum(h.d13) d13,sum(h.d14) d14,sum(h.d15) d15,sum(h.d16) d16,sum(h.d17) d17,sum(h.d18) d18,sum(h.d19) d19,sum(h.d20) d20,sum(h.d21) d21,sum(h.d22) d22,sum(h.d23) d23,sum(h.d24) d24,sum(h.d25) d25,sum(h.d26) d26,sum(h.d27) d27,sum(h.d28) d28,sum(h.d29) d29,sum(h.d30) d30,sum(h.d31) d31
from  cmn_contractor.person p, accounts_dep.h_tabel h
where h.year=2037 and h.month=3 and h.w_id=p.id
group by p.id, p.s_caption
order by fio
  ) q \gset
select pg_temp.check(price = 2207.50, 'footer total') as c from (
select(
((select sum((s.kol_vo-s.brak)*s.cena) from accounts_dep.smena s where s.data<'2037-04-01'::timestamp and s.data>='2037-03-01'::timestamp and s.cena>0 and s.kol_vo>0)+
(select sum(f.cnt*f.price) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.cnt>0 and f.price>0))::numeric(20,2)) price
  ) q \gset
select pg_temp.check(price = 1692.50, 'footer piecework') as c from (
select sum((s.kol_vo-s.brak)*s.cena)::numeric(100,2) as price from accounts_dep.smena s where s.data<'2037-04-01'::timestamp and s.data>='2037-03-01'::timestamp and s.cena>0 and s.kol_vo>0
  ) q \gset
select pg_temp.check(price = 315, 'footer average piece rate') as c from (
select sum(f.cnt*f.price)::numeric(100,2) as price from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.cnt>0 and f.price>0 and f.id_o=7778
  ) q \gset
select pg_temp.check(count(*) = 1 and min(year) = 2037, 'year list') as c from (
select distinct ht.year from accounts_dep.h_tabel ht order by year
  ) q \gset
-- The rebuild of utility-work rows, for the one day.
delete from accounts_dep.h_tabel where smena=0 and month=3 and year=2037;
select pg_temp.check(count(*) = 2 and sum(tim) = 6, 'fatigue day query') as c from (
 select f.id_p, f.id_o, f.i_night, sum(f.cnt) as tim, f.id_nom from accounts_dep.fatigue f where f.d_date ='2037-03-05'::timestamp group by f.id_p, f.id_o, f.i_night, f.id_nom order by id_p
  ) q \gset
select pg_temp.check(cnt = 0, 'fatigue rebuild count') as c from (
select count(w_id) as cnt from accounts_dep.h_tabel h_tabel where w_id=:w1 and i_type=7777 and i_night=0 and month=3 and year=2037 and id_nom=:g1
  ) q \gset
insert into accounts_dep.h_tabel(i_type, w_id, i_night, month, year, d5, id_nom) values(7777, :w1, 0, 3, 2037, 2,:g1);
insert into accounts_dep.h_tabel(i_type, w_id, i_night, month, year, d5, id_nom) values(7778, :w2, 0, 3, 2037, 4,:g2);
update accounts_dep.h_tabel set d5=2 where w_id=:w1 and i_type=7777 and i_night=0 and month=3 and year=2037 and id_nom=:g1;

\echo '== nomenclature-group timesheet'
select pg_temp.check(count(*) = 1 and min(s_nom) = 'Шкафы' and min(fio) = 'Сидоров С.С.'
                     and min(i_time) = 4 and min(f_price) = 315 and min(f_price_nom) = 315
                     and min(d5) = 4,
                     'H_Tabel_7778') as c from (
select distinct Trim(i.s_caption) as s_nom, Trim(p.s_caption) as fio, h.id_nom,
case when h.i_night=0 then 'дн.' else 'ноч.' end as s_night, h.i_night,
(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=p.id and f.id_o=7778 and f.i_night=h.i_night and f.id_nom=h.id_nom) i_time,
(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=p.id and f.id_o=7778 and f.i_night=h.i_night and f.id_nom=h.id_nom) f_price,
(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=p.id and f.id_o=7778 and f.i_night=h.i_night) average_price,
(select sum(coalesce(f3.cnt*f3.price,0))::numeric(10,2) from accounts_dep.fatigue f3 where f3.d_date<'2037-04-01'::timestamp and f3.d_date>='2037-03-01'::timestamp and f3.id_nom=h.id_nom and f3.id_o=7778) f_price_nom,
sum(h.d1) d1,sum(h.d2) d2,sum(h.d3) d3,sum(h.d4) d4,sum(h.d5) d5,sum(h.d6) d6,sum(h.d7) d7,sum(h.d8) d8,sum(h.d9) d9,sum(h.d10) d10,sum(h.d11) d11,sum(h.d12) d12,sum(h.d13) d13,sum(h.d14) d14,sum(h.d15) d15,sum(h.d16) d16,sum(h.d17) d17,sum(h.d18) d18,sum(h.d19) d19,sum(h.d20) d20,sum(h.d21) d21,sum(h.d22) d22,sum(h.d23) d23,sum(h.d24) d24,sum(h.d25) d25,sum(h.d26) d26,sum(h.d27) d27,sum(h.d28) d28,sum(h.d29) d29,sum(h.d30) d30,sum(h.d31) d31, p.id, h.i_type
from  cmn_contractor.person p, accounts_dep.h_tabel h, cmn_classifier.item i
where h.year=2037 and h.month=3 and h.w_id=p.id and i_type=7778 and h.id_nom=i.id
group by p.id, p.s_caption, h.i_type, h.i_night, h.id_nom, i.s_caption
order by s_nom, fio
  ) q \gset

\echo '== period reports'
select pg_temp.check(
         count(*) = 5
         and count(*) filter (where fio = 'Иванов И.П.' and nom = 'Стеллажи' and summa = 900
                              and f_sum7 = 200 and f_sum78 = 200) = 1
         and count(*) filter (where fio = 'Иванов И.П.' and nom = 'Шкафы' and f_sum7 = 0) = 1
         and count(*) filter (where fio = 'Сидоров С.С.' and f_sum8 = 0 and f_sum78 = 315) = 1
         and min(f_sum7_all) = 200 and min(f_sum8_all) = 315,
         'report by workers') as c from (
select person.s_caption fio, sum(smena.kol_vo-smena.brak)::numeric(10,2) as kolvo, vid_oper.vid, sum((kol_vo-brak)*smena.cena)::numeric(10,2) as summa, izdel.nom, oper.naimen, color,
(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=smena.w_id and f.id_nom=izdel.id_nom and f.id_o=7777) f_sum7,
(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=smena.w_id and f.id_nom=izdel.id_nom and f.id_o=7778) f_sum8,
(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=smena.w_id) f_sum78,
(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_o=7777) f_sum7_all,
(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_o=7778) f_sum8_all
from cmn_contractor.person person,accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper,accounts_dep.oper
where w_id=s_code::integer and izdel.id=smena.i_id and vid_oper.id=oper.vid and oper.id=smena.o_id and smena.data<'2037-04-01'::timestamp and smena.data>='2037-03-01'::timestamp
group by fio, izdel.nom, vid_oper.vid, smena.w_id, izdel.id_nom, oper.naimen, color
order by fio, izdel.nom
  ) q \gset
select pg_temp.check(count(*) = 5 and sum(kolvo) = 133 and sum(mass) = 287.5,
                     'report by products') as c from (
select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid, izdel.nom, oper.naimen, color, round((izdel.massa*sum(smena.kol_vo-smena.brak))::numeric,2) as mass
from accounts_dep.smena, accounts_dep.izdel, accounts_dep.vid_oper, accounts_dep.oper
where izdel.id=smena.i_id and vid_oper.id=oper.vid and oper.id=smena.o_id and smena.data<'2037-04-01'::timestamp and smena.data>='2037-03-01'::timestamp
group by izdel.nom,color, oper.naimen, vid_oper.vid, izdel.massa
order by izdel.nom
  ) q \gset
select pg_temp.check(count(*) = 5
                     and count(*) filter (where fio = 'Иванов И.П.' and marka = 'СТ-100'
                                          and sum_time = 8 and kolvo = 100 and brk = 10
                                          and summa = 900 and f_sum7 = 200) = 1
                     and min(f_sum8_all) = 315,
                     'detailed report by workers') as c from (
select s_caption fio, izdel.marka, vid_oper.vid, oper.naimen, sum(time) as sum_time, sum(smena.kol_vo)::numeric(10,2) as kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)*smena.cena)::numeric(10,2) as summa, color, sum(prize*(kol_vo-brak)*cena/100)::numeric(10,2) as s_prize,
(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=smena.w_id and f.id_o=7777 and f.i_night=0) f_sum7,
(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=smena.w_id and f.id_o=7777 and f.i_night=1) f_sum7_n,
(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=smena.w_id and f.id_o=7778 and f.i_night=0) f_sum8,
(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=smena.w_id and f.id_o=7778 and f.i_night=1) f_sum8_n,
(select coalesce(sum(f.cnt),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=smena.w_id and f.id_o=7777 and f.i_night=0) f_sum7h,
(select coalesce(sum(f.cnt),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=smena.w_id and f.id_o=7777 and f.i_night=1) f_sum7h_n,
(select coalesce(sum(f.cnt),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=smena.w_id and f.id_o=7778 and f.i_night=0) f_sum8h,
(select coalesce(sum(f.cnt),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_p=smena.w_id and f.id_o=7778 and f.i_night=1) f_sum8h_n,
(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_o=7777) f_sum7_all,
(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) from accounts_dep.fatigue f where f.d_date<'2037-04-01'::timestamp and f.d_date>='2037-03-01'::timestamp and f.id_o=7778) f_sum8_all
from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper
where smena.o_id=oper.id and smena.w_id=s_code::integer and smena.i_id=izdel.id and smena.o_id=oper.id and w_id=s_code::integer and oper.vid=vid_oper.id and smena.data<'2037-04-01'::timestamp and smena.data>='2037-03-01'::timestamp
group by fio, marka,vid_oper.vid, oper.naimen, color, w_id
order by fio, marka, vid_oper.vid, oper.naimen
  ) q \gset
select pg_temp.check(count(*) = 5 and sum(kolvo) = 143 and sum(brk) = 10 and sum(summa) = 1692.5,
                     'detailed report by products') as c from (
select izdel.marka, vid_oper.vid vid, oper.naimen, izdel.nom, sum(smena.kol_vo)::numeric as kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)*smena.cena) as summa, color, round((izdel.massa*sum(smena.kol_vo))::numeric,2) as mass
from accounts_dep.izdel, accounts_dep.oper, accounts_dep.smena, accounts_dep.vid_oper
where smena.o_id=oper.id and smena.i_id=izdel.id and smena.o_id=oper.id and oper.vid=vid_oper.id and smena.data<'2037-04-01'::timestamp and smena.data>='2037-03-01'::timestamp
group by izdel.nom, marka, vid_oper.vid, oper.naimen, color,massa
order by izdel.nom,marka, vid_oper.vid, oper.naimen
  ) q \gset
select pg_temp.check(count(*) = 5, 'product summary export') as c from (
select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid, izdel.nom, oper.naimen, color, izdel.massa*sum(smena.kol_vo-smena.brak) as mass
from accounts_dep.smena, accounts_dep.izdel, accounts_dep.vid_oper, accounts_dep.oper
where izdel.id=smena.i_id and vid_oper.id=oper.vid and oper.id=smena.o_id and smena.data<'2037-04-01'::timestamp and smena.data>='2037-03-01'::timestamp
group by izdel.nom,color, oper.naimen, vid_oper.vid, izdel.massa
order by izdel.nom
  ) q \gset

\echo '== group and product deletion checks'
select pg_temp.check(cnt_gds = 1 and cnt_f = 1 and cnt_s = 2, 'group use counts') as c from (
select (select count(gds.*) cnt_gds from cmn_gds_and_srv.gds_and_srv gds where gds.id_class_item = :g1),
(select count(f.*) cnt_f from accounts_dep.fatigue f where f.id_nom = :g1),
(select count(s.*) cnt_s from accounts_dep.smena s,cmn_gds_and_srv.gds_and_srv gds where gds.id = s.i_id and gds.id_class_item = :g1)
  ) q \gset
DELETE FROM cmn_classifier.item WHERE id=:g3;
select pg_temp.check(cnt = 2, 'product records since 2000') as c from (
select count(*) as cnt from accounts_dep.smena s where s.i_id =:i1 and s."data">='01.2.2000'
  ) q \gset
select pg_temp.check(cnt = 1, 'product operations') as c from (
select count(*) as cnt from accounts_dep.oper o where o.i_id =:i3
  ) q \gset
delete from accounts_dep.oper o where o.i_id =:i3;
delete from accounts_dep.smena s where s.i_id =:i3;
delete from cmn_gds_and_srv.gds_and_srv  where id=:i3;
select pg_temp.check(count(*) = 0, 'price rows went with the operation') as c
  from accounts_dep.norm where o_id = :o3 \gset
delete from accounts_dep.oper where id=:o2;
select pg_temp.check(count(*) = 0, 'operation delete takes its prices') as c
  from accounts_dep.norm where o_id = :o2 \gset

\echo '== the optional plant script for the code index'
-- A plant's table as the wider system may keep it: no check on the codes, no index.
SAVEPOINT plant_script;
DROP INDEX cmn_contractor.person_s_code_t_id_idx;
ALTER TABLE cmn_contractor.person DROP CONSTRAINT person_s_code_check;
\ir ../../db/person_code_index.sql
select pg_temp.check(count(*) = 1, 'numeric codes: the script adds the index') as c
  from pg_indexes where indexname = 'person_s_code_t_id_idx' \gset
select pg_temp.check(pg_temp.refused($stmt$
  insert into cmn_contractor.person (id, s_code, s_caption) values (-18, 'Б-18', 'x')
$stmt$), 'with the index a non-numeric code cannot be written') as c \gset
-- A row deleted in this transaction would still be indexed, so the refusal comes second.
DROP INDEX cmn_contractor.person_s_code_t_id_idx;
INSERT INTO cmn_contractor.person (id, s_code, s_caption) VALUES (-17, 'А-17', 'Код не число');
SAVEPOINT refused;
\echo '(the script is expected to refuse here, with an error naming the code А-17)'
\set ON_ERROR_STOP 0
\ir ../../db/person_code_index.sql
\set ON_ERROR_STOP 1
ROLLBACK TO SAVEPOINT refused;
select pg_temp.check(:'LAST_ERROR_MESSAGE' like '%не создан%id -17: ''А-17''%',
                     'the script refuses and names the code: ' || :'LAST_ERROR_MESSAGE') as c \gset
select pg_temp.check(count(*) = 0, 'a refusing script adds no index') as c
  from pg_indexes where indexname = 'person_s_code_t_id_idx' \gset
ROLLBACK TO SAVEPOINT plant_script;

\echo '== all checks passed'
ROLLBACK;
