-- The demo plant as ./run.sh loads it: the sizes the README promises, today's shift-1
-- records on the daily sheet, and timesheet rows that agree with the records.
\set ON_ERROR_STOP 1
\set QUIET 1
SET client_min_messages = warning;
\o /dev/null

CREATE FUNCTION pg_temp.check(ok boolean, what text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF ok IS NOT TRUE THEN
    RAISE EXCEPTION 'demo check failed: %', what;
  END IF;
END
$$;

SELECT pg_temp.check((SELECT count(*) FROM accounts_dep.person) BETWEEN 50 AND 70, 'about 60 workers');
SELECT pg_temp.check((SELECT count(*) FROM cmn_classifier.item WHERE id_level = 2) = 10,
                     'ten nomenclature groups');
SELECT pg_temp.check((SELECT count(*) FROM cmn_classifier.item WHERE id_level = 2 AND b_excluded = 1) = 1,
                     'one group not in use');
SELECT pg_temp.check((SELECT count(*) FROM accounts_dep.izdel) BETWEEN 100 AND 140, 'about 120 products');
SELECT pg_temp.check((SELECT count(*) FROM accounts_dep.vid_oper WHERE upper(vid) LIKE '%КРАСКА%') >= 2,
                     'painting operation kinds');
SELECT pg_temp.check((SELECT count(DISTINCT smena) FROM accounts_dep.smena) = 4, 'all four shifts');
SELECT pg_temp.check((SELECT min(data) FROM accounts_dep.smena) <= current_date - 85,
                     'three months of records');
SELECT pg_temp.check((SELECT count(*) FROM accounts_dep.smena WHERE ok IN ('ok', 'да')) > 0
                     AND (SELECT count(*) FROM accounts_dep.smena WHERE ok = 'no') > 0,
                     'confirmed and unconfirmed records');
SELECT pg_temp.check((SELECT count(DISTINCT o_id) FROM accounts_dep.smena WHERE o_id IN (7779, 7780, 7781)) = 3,
                     'helper, painting and crew shares');
SELECT pg_temp.check((SELECT count(DISTINCT id_o) FROM accounts_dep.fatigue) = 2,
                     'utility and average-piece-rate work');

-- Today's first shift as the daily sheet reads it.
SELECT pg_temp.check((
    SELECT count(*) FROM cmn_contractor.person person, accounts_dep.izdel, accounts_dep.oper,
           accounts_dep.smena, accounts_dep.vid_oper
    WHERE smena.i_id = izdel.id AND smena.o_id = oper.id AND (w_id = person.id OR s_code::t_id = w_id)
      AND oper.vid = vid_oper.id AND smena.smena = 1 AND smena.data = current_date AND ok != 'ta') > 0,
    'today has shift-1 records on the daily sheet');

-- Every shift timesheet day holds the worker's hours of that day and shift.
SELECT pg_temp.check(NOT EXISTS (
    SELECT 1
    FROM accounts_dep.h_tabel h
    CROSS JOIN LATERAL unnest(ARRAY[d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15,
                                    d16, d17, d18, d19, d20, d21, d22, d23, d24, d25, d26, d27, d28,
                                    d29, d30, d31]) WITH ORDINALITY AS day(hours, n)
    WHERE h.i_type = 0 AND h.smena BETWEEN 1 AND 3
      AND n <= extract(day FROM (make_date(h.year, h.month, 1) + interval '1 month - 1 day'))
      AND coalesce(hours, 0) IS DISTINCT FROM coalesce((
          SELECT sum(s.time) FROM accounts_dep.smena s
          WHERE s.w_id = h.w_id AND s.smena = h.smena
            AND s.data = make_date(h.year, h.month, n::int)), 0)),
    'timesheet days agree with the records');
\o
\echo 'demo checks passed'
