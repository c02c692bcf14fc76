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
-- Day 2: 25 games by hand at setting 2, skill stop 80 with hazushi at 20, not ended: its state
-- as the first version's program kept it, to resume from.
INSERT INTO days (id, started_at, saved_at, ended_at, setting, hidden, stop_rate, hazushi,
 exchange_rate, games, bigs, regs, net_medals, money_spent, balance)
 VALUES (2, '2026-10-31T10:15:00+09:00', '2026-10-31T10:20:44+09:00', NULL,
 2, 0, 80, 20, 7, 25, 0, 0, -55, 2000, -1400);
INSERT INTO day_series (day_id, stride, points, markers)
 VALUES (2, 1, X'FDFFFFFFFAFFFFFFF7FFFFFFF7FFFFFFF4FFFFFFF1FFFFFFF1FFFFFFEEFFFFFFEBFFFFFFE8FFFFFFE5FFFFFFE2FFFFFFDFFFFFFFDCFFFFFFD9FFFFFFDEFFFFFFDBFFFFFFD8FFFFFFD5FFFFFFD5FFFFFFD2FFFFFFCFFFFFFFCCFFFFFFC9FFFFFFC9FFFFFF', X'');
INSERT INTO day_state (day_id, state) VALUES (2, 'pachislot day state 1
records 0
slot.isBonus 0
slot.isBonusGame 0
slot.nowMode 1
slot.s_CounterBk -3832
slot.credits 5
slot.daiMode 1
slot.bigFlg 0
slot.regFlg 0
slot.counter -4126
slot.bonusOut 0
slot.retBonusCount 0
slot.retJacGameCount 0
slot.level 1
slot.nowGain 6
slot.lastCount 3351
slot.lastPercent 77
slot.bet 3
slot.replay 0
slot.jacIn 0
slot.jacGames 0
slot.jacHits 0
slot.stopRate 80
slot.hazushiGames 20
slot.rateText 80
slot.hazushiText 20
slot.check1.0 0
slot.check1.1 0
slot.check3.0 0
slot.check3.1 0
slot.check3.2 0
slot.check3.3 0
slot.check3.4 0
slot.check3.5 0
slot.check3.6 0
slot.check3.7 0
slot.check3.8 0
slot.check3.9 0
slot.check3.10 0
slot.check3.11 0
slot.check2 1
slot.option1 6
slot.option2 1
slot.combo1 1
accounts.startMoney 100000
accounts.money 98000
accounts.pals 40
accounts.gold 2000
accounts.coinIn 63
accounts.coinOut 8
accounts.games 25
accounts.hamari 25
accounts.autoGames 6000
accounts.bigCount 0
accounts.regCount 0
accounts.coinInTotal 63
accounts.coinOutTotal 8
accounts.openScore none
accounts.blink 0
accounts.lampLit 0
accounts.lamp.0 32896
accounts.lamp.1 32896
accounts.lamp.2 128
accounts.balance -1400
accounts.limitText 6000
accounts.rateText 7
accounts.shown.0 98000
accounts.shown.1 40
accounts.shown.2 25
accounts.shown.3 25
accounts.shown.4 
accounts.shown.5 ---
accounts.shown.6 
accounts.shown.7 ---
accounts.shown.8 
accounts.shown.9 
accounts.shown.10 -1400
data.games 25
data.bigs 0
data.regs 0
data.bigGames 0
data.bigBells 0
data.longestRun 25
data.medalsBet 63
data.medalsPaid 8
data.run 25
data.lastCountedNet -55
');
