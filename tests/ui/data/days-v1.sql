-- A database of kept days as the first version of its schema made it (user_version 1): two days,
-- one ended with two bonus records and its series, one not ended with its state to resume from.
-- The migration test builds its file from this script, so that no binary file is kept.
PRAGMA application_id = 1347636308;
PRAGMA user_version = 1;
CREATE TABLE days (
 id INTEGER PRIMARY KEY AUTOINCREMENT,
 started_at TEXT NOT NULL,
 saved_at TEXT NOT NULL,
 ended_at TEXT,
 setting INTEGER NOT NULL CHECK (setting BETWEEN 1 AND 6),
 hidden INTEGER NOT NULL DEFAULT 0 CHECK (hidden IN (0, 1)),
 stop_rate INTEGER NOT NULL,
 hazushi INTEGER,
 exchange_rate REAL,
 games INTEGER NOT NULL DEFAULT 0,
 bigs INTEGER NOT NULL DEFAULT 0,
 regs INTEGER NOT NULL DEFAULT 0,
 net_medals INTEGER NOT NULL DEFAULT 0,
 money_spent INTEGER NOT NULL DEFAULT 0,
 balance INTEGER);
CREATE TABLE bonuses (
 day_id INTEGER NOT NULL REFERENCES days(id) ON DELETE CASCADE,
 seq INTEGER NOT NULL,
 gold INTEGER NOT NULL,
 tounyu INTEGER NOT NULL,
 hamari INTEGER NOT NULL,
 s_counter INTEGER NOT NULL,
 is_big INTEGER NOT NULL CHECK (is_big IN (0, 1)),
 games INTEGER NOT NULL,
 jacs INTEGER NOT NULL,
 medals INTEGER NOT NULL,
 PRIMARY KEY (day_id, seq)) WITHOUT ROWID;
CREATE TABLE day_series (
 day_id INTEGER PRIMARY KEY REFERENCES days(id) ON DELETE CASCADE,
 stride INTEGER NOT NULL CHECK (stride >= 1),
 points BLOB NOT NULL,
 markers BLOB NOT NULL);
CREATE TABLE day_state (
 day_id INTEGER PRIMARY KEY REFERENCES days(id) ON DELETE CASCADE,
 state TEXT NOT NULL);
INSERT INTO days (id, started_at, saved_at, ended_at, setting, hidden, stop_rate, hazushi,
 exchange_rate, games, bigs, regs, net_medals, money_spent, balance)
 VALUES (1, '2026-10-30T19:02:11+09:00', '2026-10-30T21:40:05+09:00', '2026-10-30T21:40:05+09:00',
 6, 0, 100, NULL, 7, 3, 1, 1, 280, 1000, 2900);
INSERT INTO bonuses (day_id, seq, gold, tounyu, hamari, s_counter, is_big, games, jacs, medals)
 VALUES (1, 0, 1000, 9, 3, -2032, 1, 12, 3, 402);
INSERT INTO bonuses (day_id, seq, gold, tounyu, hamari, s_counter, is_big, games, jacs, medals)
 VALUES (1, 1, 0, -3, 0, 0, 0, 0, 1, 119);
-- Net medals -3, -6 and -9 after games 1 to 3 (int32 little-endian); markers at game 3 (net -9,
-- a Big) and at game 3 again (net -9, a Reg): int64 game, int32 net, one byte 1 Big / 0 Reg.
INSERT INTO day_series (day_id, stride, points, markers)
 VALUES (1, 1, X'FDFFFFFFFAFFFFFFF7FFFFFF',
 X'0300000000000000F7FFFFFF010300000000000000F7FFFFFF00');
INSERT INTO days (id, started_at, saved_at, ended_at, setting, hidden, stop_rate, hazushi,
 exchange_rate, games, bigs, regs, net_medals, money_spent, balance)
 VALUES (2, '2026-10-31T10:15:00+09:00', '2026-10-31T10:20:44+09:00', NULL,
 2, 0, 80, 20, 5.5, 0, 0, 0, 0, 0, NULL);
INSERT INTO day_series (day_id, stride, points, markers) VALUES (2, 1, X'', X'');
INSERT INTO day_state (day_id, state) VALUES (2, 'the state of day 2');
