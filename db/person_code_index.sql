-- Optional, for a plant's own server: the expression index on the workers' codes that the
-- demo schema has, so the daily sheet's statements ("(w_id=person.id or s_code::t_id=w_id)")
-- look a worker up instead of casting every person's code for every record of the shift.
--
--   psql -h SERVER -U sys -d DATABASE -f db/person_code_index.sql
--
-- With the index in place, a code that is not a number could no longer be written to
-- cmn_contractor.person at all (the server computes the index entry on every insert and
-- update, and the cast fails), whatever program of the wider system writes it. So the script
-- adds the index only when every current code converts, and otherwise refuses, naming the
-- codes, and changes nothing. Run it only where the wider system keeps the codes numeric.
-- It is one statement, so it either adds the index or leaves the database as it was; running
-- it again is harmless.

DO $$
DECLARE
  person record;
  refused text[] := '{}';
  refused_count integer := 0;
BEGIN
  -- No code may change between the check and the index.
  LOCK TABLE cmn_contractor.person IN SHARE MODE;
  FOR person IN SELECT id, s_code FROM cmn_contractor.person ORDER BY id LOOP
    BEGIN
      PERFORM person.s_code::t_id;
    EXCEPTION WHEN others THEN
      refused_count := refused_count + 1;
      IF refused_count <= 10 THEN
        refused := refused || format('id %s: %L', person.id, person.s_code);
      END IF;
    END;
  END LOOP;
  IF refused_count > 0 THEN
    RAISE EXCEPTION 'Индекс person_s_code_t_id_idx не создан: % код(ов) работников в '
                    'cmn_contractor.person.s_code не преобразуются в число t_id (%).',
                    refused_count,
                    array_to_string(refused, '; ')
      USING HINT = 'С этим индексом такой код нельзя было бы записать. Исправьте коды или '
                   'оставьте базу без индекса.';
  END IF;
  CREATE INDEX IF NOT EXISTS person_s_code_t_id_idx ON cmn_contractor.person ((s_code::t_id));
END
$$;
