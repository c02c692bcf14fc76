// Every kind of bad input the batch simulator refuses, as one table: options, their values,
// impossible counts, unreadable CSV files and game logs the machine could not have played. Each
// ends the program with exit code 2, prints nothing on stdout and one line on stderr that names
// what is wrong (the option, or the file's row and column) and shows the text it quotes safely. A
// new kind of bad input is a new row.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "machine/StandardMachine.h"
#include "sim/MessageText.h"
#include "sim/Program.h"
#include "sim/ReportTestSupport.h"
#include "support/TempFolder.h"

namespace pachislot::sim {
namespace {

using namespace std::string_literals;

// A table drives a single test. Each row holds a command line, perhaps the text of a file for it
// to read, and a piece of the message expected. The test writes the file, puts its path in place
// of the word FILE, runs the program inside the test process with temporary files as stdout and
// stderr, and checks the exit code and both outputs. The rows share one path, written afresh by
// each row that has a text, so no row depends on an earlier one. printableUtf8 judges the bytes of
// the message by itself, without the program's own escaping code.
struct BadInput {
  std::vector<std::string> args;  // "FILE" stands for the path of `csv`, written first
  // No value and an empty value differ: nullopt writes nothing, for rows that name no file or a
  // path of their own, while "" writes an empty file, as the row about the missing header row
  // needs. Texts holding NUL bytes carry the s suffix, since a plain literal would end at the
  // first NUL. FILE is not replaced inside this text.
  std::optional<std::string> csv;
  // It is looked for anywhere in the message, so a bare "--games" only proves that the option is
  // mentioned, while "FILE:3: column 'big'" pins the row and the column as well.
  std::string named;  // what the message must name ("FILE" again for the path)
};

// For a new row, give `named` as much of the message as should stay fixed: two faults of one
// option can only be told apart by the longer text. A row with FILE in its args needs a csv text
// too, or it reads what an earlier row left behind. Some rows rely on Linux paths: /dev/zero never
// ends, so the program has to give up at the first NUL byte, and /proc/self/mem opens but then
// fails when read.
const BadInput kBadInputs[] = {
    {{"--bogus"}, std::nullopt, "--bogus"},
    {{"--setting", "7"}, std::nullopt, "--setting"},
    {{"--setting", "0"}, std::nullopt, "--setting"},
    {{"--setting", "1,x"}, std::nullopt, "--setting"},
    {{"--setting", "1.5"}, std::nullopt, "--setting"},
    {{"--games", "-5"}, std::nullopt, "--games"},
    {{"--games", "abc"}, std::nullopt, "--games"},
    {{"--games", "0"}, std::nullopt, "--games"},
    {{"--games", "1e30"}, std::nullopt, "--games"},
    {{"--games", "2.5"}, std::nullopt, "--games"},
    {{"--games", "99999999999999999999"}, std::nullopt, "--games"},
    {{"--games"}, std::nullopt, "--games"},
    {{"--days", "0"}, std::nullopt, "--days"},
    {{"--days", "-1"}, std::nullopt, "--days"},
    {{"--day-games", "40000"}, std::nullopt, "--day-games"},
    {{"--day-games", "0"}, std::nullopt, "--day-games"},
    {{"--stop-rate", "101"}, std::nullopt, "--stop-rate"},
    {{"--stop-rate", "0"}, std::nullopt, "--stop-rate"},
    {{"--hazushi", "-3"}, std::nullopt, "--hazushi"},
    {{"--hazushi", "x"}, std::nullopt, "--hazushi"},
    {{"--exchange-rate", "0"}, std::nullopt, "--exchange-rate"},
    {{"--exchange-rate", "seven"}, std::nullopt, "--exchange-rate"},
    {{"--exchange-rate", "nan"}, std::nullopt, "--exchange-rate"},
    {{"--seed", "-1"}, std::nullopt, "--seed"},
    {{"--seed", "12x"}, std::nullopt, "--seed"},
    {{"--threads", "0"}, std::nullopt, "--threads"},
    {{"--threads", "100000"}, std::nullopt, "--threads"},
    {{"exact", "--stop-rate", "0"}, std::nullopt, "--stop-rate"},
    {{"exact", "--stop-rate", "101"}, std::nullopt, "--stop-rate"},
    {{"exact", "--setting", "7"}, std::nullopt, "--setting"},
    {{"exact", "--hazushi", "x"}, std::nullopt, "--hazushi"},
    {{"exact", "--games", "5"}, std::nullopt, "--games"},
    {{"--days", "5", "--estimate", "--days", "x"}, std::nullopt, "--days"},
    {{"--estimate"}, std::nullopt, "--estimate"},
    {{"--prior", "1,1,1,1,1,1"}, std::nullopt, "--prior"},
    {{"--days", "5", "--prior", "1,1,1"}, std::nullopt, "--prior"},
    {{"--days", "5", "--prior", "0,0,0,0,0,0"}, std::nullopt, "--prior"},
    {{"--days", "5", "--prior", "1,1,1,1,1,-1"}, std::nullopt, "--prior"},
    {{"--days", "5", "--setting", "2", "--prior", "1,1,1,1,1,1"}, std::nullopt, "--prior"},
    // What only days are played with is refused without --days, never dropped.
    {{"--day-games", "5"}, std::nullopt, "--day-games: needs --days"},
    {{"--games", "100", "--day-games", "5"}, std::nullopt, "--day-games: needs --days"},
    {{"--exchange-rate", "5"}, std::nullopt, "--exchange-rate: needs --days"},
    {{"--setting", "1", "--games", "100", "--exchange-rate", "5"},
     std::nullopt,
     "--exchange-rate: needs --days"},
    {{"estimate"}, std::nullopt, "--games"},
    {{"estimate", "--games", "6000", "--reg", "3"}, std::nullopt, "--big"},
    {{"estimate", "--games", "6000", "--big", "3"}, std::nullopt, "--reg"},
    {{"estimate", "--games", "-1", "--big", "0", "--reg", "0"}, std::nullopt, "--games"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--big-games", "9"},
     std::nullopt,
     "--big-bells"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--big-bells", "9"},
     std::nullopt,
     "--big-games"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--big-games", "9", "--big-bells",
      "10"},
     std::nullopt,
     "--big-bells"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--prior", "1,1,1,1,1"},
     std::nullopt,
     "--prior"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--prior", "1,1,1,-1,1,1"},
     std::nullopt,
     "--prior"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--prior", "0,0,0,0,0,0"},
     std::nullopt,
     "--prior"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--input", "f.csv"},
     std::nullopt,
     "--input"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--stop-rate", "0"},
     std::nullopt,
     "--stop-rate"},
    // An option before a subcommand belongs to the simulation: refused, never dropped.
    {{"--stop-rate", "50", "exact"}, std::nullopt, "--stop-rate"},
    {{"--json", "exact"}, std::nullopt, "--json"},
    {{"--games", "5", "exact"}, std::nullopt, "--games"},
    {{"--seed", "3", "estimate", "--games", "100", "--big", "1", "--reg", "1"},
     std::nullopt,
     "--seed"},
    {{"estimate", "--games", "abc", "exact"}, std::nullopt, "exact"},
    {{"exact", "estimate"}, std::nullopt, "estimate"},
    // An empty value is a bad value, not one left out.
    {{"--games", ""}, std::nullopt, "--games"},
    {{"--days", ""}, std::nullopt, "--days"},
    {{"--day-games", ""}, std::nullopt, "--day-games"},
    {{"--stop-rate", ""}, std::nullopt, "--stop-rate"},
    {{"--hazushi", ""}, std::nullopt, "--hazushi"},
    {{"--exchange-rate", ""}, std::nullopt, "--exchange-rate"},
    {{"--seed", ""}, std::nullopt, "--seed"},
    {{"--threads", ""}, std::nullopt, "--threads"},
    {{"--setting", ""}, std::nullopt, "--setting"},
    {{"--setting", "1,"}, std::nullopt, "--setting"},
    {{"--setting", "1,,2"}, std::nullopt, "--setting"},
    {{"exact", "--setting", ""}, std::nullopt, "--setting"},
    {{"exact", "--stop-rate", ""}, std::nullopt, "--stop-rate"},
    {{"exact", "--hazushi", ""}, std::nullopt, "--hazushi"},
    {{"estimate", "--input", ""}, std::nullopt, "--input"},
    {{"estimate", "--games", "", "--big", "0", "--reg", "0"}, std::nullopt, "--games"},
    {{"estimate", "--games", "9", "--big", "", "--reg", "0"}, std::nullopt, "--big"},
    {{"estimate", "--games", "9", "--big", "0", "--reg", ""}, std::nullopt, "--reg"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--big-games", "", "--big-bells",
      "1"},
     std::nullopt,
     "--big-games"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--big-games", "9", "--big-bells",
      ""},
     std::nullopt,
     "--big-bells"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--prior", ""},
     std::nullopt,
     "--prior"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--prior", "1,1,1,1,1,1,"},
     std::nullopt,
     "--prior"},
    {{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--stop-rate", ""},
     std::nullopt,
     "--stop-rate"},
    // A whole-number option takes only a text that is exactly a whole number, never one rounded.
    {{"--stop-rate", "99.99999999999999999"}, std::nullopt, "--stop-rate"},
    {{"--threads", "1.0000000000000001"}, std::nullopt, "--threads"},
    {{"--days", "1.0000000000000001e2"}, std::nullopt, "--days"},
    {{"--day-games", "32766.99999999999999"}, std::nullopt, "--day-games"},
    {{"--hazushi", "20.000000000000001"}, std::nullopt, "--hazushi"},
    {{"--games", "2.0000000000000001e6"}, std::nullopt, "--games"},
    {{"--games", "1e-1"}, std::nullopt, "--games"},
    {{"exact", "--stop-rate", "80.00000000000001"}, std::nullopt, "--stop-rate"},
    {{"estimate", "--games", "9.007199254740993e15", "--big", "0", "--reg", "0"},
     std::nullopt,
     "--games"},
    {{"estimate", "--games", "6000", "--big", "25.000000000000004", "--reg", "0"},
     std::nullopt,
     "--big"},
    // Counts the machine's Bigs cannot give: at most 30 Big small-role games a Big, at least 3 for
    // every Big but the last, and no bell in the games that won a bonus-in.
    {{"estimate", "--games", "6000", "--big", "0", "--reg", "0", "--big-games", "500",
      "--big-bells", "100"},
     std::nullopt,
     "--big-games"},
    {{"estimate", "--games", "6000", "--big", "1", "--reg", "0", "--big-games", "100000",
      "--big-bells", "0"},
     std::nullopt,
     "--big-games"},
    {{"estimate", "--games", "6000", "--big", "10", "--reg", "0", "--big-games", "20",
      "--big-bells", "0"},
     std::nullopt,
     "--big-games"},
    {{"estimate", "--games", "6000", "--big", "2", "--reg", "0", "--big-games", "3", "--big-bells",
      "1"},
     std::nullopt,
     "--big-bells"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,big_games,big_bells\n6000,20,15,200,80\n6000,1,0,100000,0\n",
     "FILE:3: column 'big_games'"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,big_games,big_bells\n6000,3,0,6,1\n",
     "FILE:2: column 'big_bells'"},
    // A value is quoted with its control characters escaped and cut short when long: a carriage
    // return, an escape sequence (one clears the screen) or megabytes never reach the terminal.
    {{"--games", "12\r\x1b[2J"}, std::nullopt, "--games: '12\\r\\x1B[2J' is not"},
    {{"--setting", "\x1b]0;title\x07"}, std::nullopt, "'\\x1B]0;title\\x07'"},
    {{"--games",
      "\xc2\x9b"
      "2J"},
     std::nullopt,
     "'\\u009B2J'"},
    {{"--games",
      "\xff\xfe"
      "1"},
     std::nullopt,
     "'\\xFF\\xFE1'"},
    {{"--games", "a\\x1B"}, std::nullopt, "'a\\\\x1B'"},
    {{"--bogus\x1b[2J"}, std::nullopt, "--bogus\\x1B[2J"},
    {{"--games", std::string(10'000'000, '9')},
     std::nullopt,
     "--games: '99999999999999999999999999999999...' (10000000 bytes) is not"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg\n6000,\x1b[2J,1\n",
     "FILE:2: column 'big': '\\x1B[2J' is not"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg\n6000," + std::string(50'000, 'x') + ",1\n",
     "FILE:2: column 'big': 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (50000 bytes)"},
    {{"estimate", "--input", "/nonexistent/\x1b[2J.csv"},
     std::nullopt,
     "--input: cannot read '/nonexistent/\\x1B[2J.csv': No such file or directory"},
    // The rows of a CSV file: the file's row (its line, the header being 1) and column.
    {{"estimate", "--input", "/nonexistent/days.csv"}, std::nullopt, "--input"},
    {{"estimate", "--input", "FILE"}, "", "FILE: has no header row"},
    {{"estimate", "--input", "FILE"}, "big,reg\n1,2\n", "FILE:1: column 'games'"},
    {{"estimate", "--input", "FILE"}, "games,big,reg,big\n", "FILE:1: column 'big'"},
    {{"estimate", "--input", "FILE"}, "games,big,reg,big_games\n", "FILE:1: column 'big_bells'"},
    {{"estimate", "--input", "FILE"}, "games,big,reg,big_bells\n", "FILE:1: column 'big_games'"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg\n6000,20,15\n6000,x,15\n",
     "FILE:3: column 'big'"},
    {{"estimate", "--input", "FILE"}, "games,big,reg\n6000,-1,15\n", "FILE:2: column 'big'"},
    {{"estimate", "--input", "FILE"}, "games,big,reg\n6000,1.5,15\n", "FILE:2: column 'big'"},
    {{"estimate", "--input", "FILE"}, "games,big,reg\n6000,,15\n", "FILE:2: column 'big'"},
    {{"estimate", "--input", "FILE"}, "games,big,reg\n6000,20\n", "FILE:2: column 'reg'"},
    // Between quotes a blank is part of the field, at either end alike: no number.
    {{"estimate", "--input", "FILE"},
     "games,big,reg\n6000,\" 20\",15\n",
     "FILE:2: column 'big': ' 20' is not a whole number"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg\n6000,\"20 \",15\n",
     "FILE:2: column 'big': '20 ' is not a whole number"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,stop_rate\n6000,20,15,\"80 \"\n",
     "FILE:2: column 'stop_rate': '80 ' is not a whole number"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,\"bell \",3,8\n",
     "FILE:2: column 'role': 'bell ' is not one of the machine's roles"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,bell,3,\" 8\"\n",
     "FILE:2: column 'paid'"},
    {{"estimate", "--input", "FILE"}, "games,big,reg\n\n10,6,-5\n", "FILE:3: column 'reg'"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,big_games,big_bells\n100,1,1,5,6\n",
     "FILE:2: column 'big_bells'"},
    // How a row was played: its columns in range, and agreeing with an option given.
    {{"estimate", "--input", "FILE"},
     "games,big,reg,stop_rate\n6000,20,15,0\n",
     "FILE:2: column 'stop_rate': '0' is not a whole number from 1 to 100"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,stop_rate\n6000,20,15,101\n",
     "FILE:2: column 'stop_rate'"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,stop_rate\n6000,20,15,\n",
     "FILE:2: column 'stop_rate'"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,hazushi\n6000,20,15,0\n",
     "FILE:2: column 'hazushi'"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,hazushi\n6000,20,15,20.5\n",
     "FILE:2: column 'hazushi'"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,prior\n6000,20,15,\"1,2\"\n",
     "FILE:2: column 'prior': '1,2' must be six weights"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,prior\n6000,20,15,\"0,0,0,0,0,0\"\n",
     "FILE:2: column 'prior'"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,stop_rate,stop_rate\n",
     "FILE:1: column 'stop_rate': is named twice"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg,hazushi\n6000,20,15\n",
     "FILE:2: column 'hazushi': is missing in this row"},
    {{"estimate", "--input", "FILE", "--stop-rate", "90"},
     "games,big,reg,stop_rate\n6000,20,15,90\n3000,9,12,80\n",
     "FILE:3: column 'stop_rate': differs from --stop-rate 90"},
    {{"estimate", "--input", "FILE", "--hazushi", "20"},
     "games,big,reg,hazushi\n6000,20,15,\n",
     "FILE:2: column 'hazushi': differs from --hazushi 20"},
    {{"estimate", "--input", "FILE", "--prior", "1,1,1,1,2,2"},
     "games,big,reg,prior\n6000,20,15,\"1,1,1,1,2,3\"\n",
     "FILE:2: column 'prior': differs from --prior"},
    // What is not CSV, or not UTF-8 text, is named for what it is.
    {{"estimate", "--input", "FILE"},
     "games,big,reg\n\"6000,1,1\n",
     "FILE:2: has a quote that is never closed"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg\n6000,\"1\"x,1\n",
     "FILE:2: has text after a closing quote"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg\n6000,1\"2,1\n",
     "FILE:2: has a quote inside a field"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg\r6000,20,15\r",
     "FILE:1: ends a line with a CR alone (old Mac line ends)"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg\r\n6000,20,15\r\n6000,20,15\r",
     "FILE:3: ends a line with a CR alone"},
    {{"estimate", "--input", "FILE"}, "\xFF\xFEg\0a\0m\0e\0s\0"s, "FILE: is UTF-16 text"},
    {{"estimate", "--input", "FILE"}, "\xFE\xFF\0g\0a\0m\0e\0s"s, "FILE: is UTF-16 text"},
    {{"estimate", "--input", "FILE"},
     "g\0a\0m\0e\0s\0,\0b\0i\0g\0"s,
     "FILE:1: holds a NUL byte: the file is not UTF-8 text (UTF-16"},
    {{"estimate", "--input", "/dev/zero"}, std::nullopt, "/dev/zero:1: holds a NUL byte"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg\n" + std::string(70'000, '1') + "\n",
     "FILE:2: is longer than 65536 bytes"},
    {{"estimate", "--input", "FILE"},
     "games,big,reg\n\"" + std::string(70'000, '\n') + "\"\n",
     "FILE:2: is longer than 65536 bytes"},
    {{"estimate", "--input", "/"}, std::nullopt, "--input: cannot read '/': Is a directory"},
    {{"estimate", "--input", "/proc/self/mem"},
     std::nullopt,
     "--input: cannot read '/proc/self/mem': Input/output error"},
    // A day's game log: the options, the file's rows, and draws the machine could not have given.
    {{"estimate", "--mid-day"}, std::nullopt, "--mid-day"},
    {{"estimate", "--log", "f.csv", "--input", "g.csv"}, std::nullopt, "--log"},
    {{"estimate", "--log", "f.csv", "--games", "10"}, std::nullopt, "--log"},
    {{"estimate", "--log", ""}, std::nullopt, "--log"},
    {{"estimate", "--log", "/nonexistent/log.csv"},
     std::nullopt,
     "--log: cannot read '/nonexistent/log.csv': No such file or directory"},
    {{"estimate", "--log", "/"}, std::nullopt, "--log: cannot read '/': Is a directory"},
    {{"estimate", "--log", "/proc/self/mem"},
     std::nullopt,
     "--log: cannot read '/proc/self/mem': Input/output error"},
    {{"estimate", "--log", "/dev/zero"}, std::nullopt, "/dev/zero:1: holds a NUL byte"},
    {{"estimate", "--log", "FILE"}, "", "FILE: has no header row"},
    {{"estimate", "--log", "FILE"}, "kind,role,bet\n", "FILE:1: column 'paid'"},
    {{"estimate", "--log", "FILE"}, "kind,role,bet,paid,kind\n", "FILE:1: column 'kind'"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,bell,3,8\n3,ordinary,none,3,0\n",
     "FILE:3: column 'draw': 3 where draw 2 comes next"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n2,ordinary,none,3,0\n",
     "FILE:2: column 'draw': the log begins at draw 2, not at the machine's reset: read it with "
     "--mid-day"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,bonus,none,3,0\n",
     "FILE:2: column 'kind': 'bonus' is not"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,bel,3,0\n",
     "FILE:2: column 'role': 'bel' is not one of the machine's roles"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,none,x,0\n",
     "FILE:2: column 'bet'"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,none,3,-1\n",
     "FILE:2: column 'paid'"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,none,3\n",
     "FILE:2: column 'paid': is missing in this row"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,reg,3,10\n2,ordinary,none,3,0\n",
     "FILE:3: column 'kind': is an ordinary game where the machine plays a JAC game"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,bonus_in,3,4\n",
     "FILE:2: column 'role': 'bonus_in' cannot be drawn in an ordinary game"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,bell,3,5\n",
     "FILE:2: column 'paid': is 5, but the role drawn pays 0 or 8"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,none,3,15\n",
     "FILE:2: column 'paid': is 15, but with nothing drawn the stop pays 0"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,none,2,0\n",
     "FILE:2: column 'bet': is 2, but the machine bets 3"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,reg,3,10\n2,jac,jac,3,15\n",
     "FILE:3: column 'bet': is 3, but the machine bets 1 in a JAC game"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,none,0,0\n",
     "FILE:2: column 'bet': is 0, a free game, but no replay"},
    {{"estimate", "--log", "FILE"},
     "\xEF\xBB\xBFkind,role,bet,paid\nordinary,jac,3,15\n",
     "FILE:2: column 'role': 'jac' cannot be drawn in an ordinary game"},
    {{"estimate", "--log", "FILE"},
     "draw,kind,role,bet,paid\n\"1,ordinary\n",
     "FILE:2: has a quote that is never closed"},
    // The advice and the policy runs.
    {{"--days", "5", "--prior", "busy"}, std::nullopt, "--prior"},
    {{"--policy", "advisor"}, std::nullopt, "--policy"},
    {{"--days", "5", "--policy", "advisor,guess"}, std::nullopt, "--policy"},
    {{"--days", "5", "--policy", "ev,ev"}, std::nullopt, "--policy"},
    {{"--days", "5", "--policy", ""}, std::nullopt, "--policy"},
    {{"--days", "5", "--setting", "3", "--policy", "ev"}, std::nullopt, "--policy"},
    {{"--days", "5", "--games", "100", "--policy", "ev"}, std::nullopt, "--policy"},
    {{"--days", "5", "--estimate", "--policy", "ev"}, std::nullopt, "--policy"},
    {{"--days", "5", "--move-games", "10"}, std::nullopt, "--move-games"},
    {{"--days", "5", "--policy", "ev", "--move-games", "-1"}, std::nullopt, "--move-games"},
    {{"--days", "5", "--advice-days", "10"}, std::nullopt, "--advice-days"},
    {{"--days", "5", "--estimate", "--advice-days", "x"}, std::nullopt, "--advice-days"},
    {{"--days", "5", "--estimate", "--advice-continuations", "1"},
     std::nullopt,
     "--advice-continuations"},
    {{"advise"}, std::nullopt, "--games"},
    {{"advise", "--games", "100", "--big", "1"}, std::nullopt, "--reg"},
    {{"advise", "--log", "f.csv", "--games", "10"}, std::nullopt, "--log"},
    {{"advise", "--mid-day", "--games", "10", "--big", "0", "--reg", "0"},
     std::nullopt,
     "--mid-day"},
    {{"advise", "--games", "10", "--big", "0", "--reg", "0", "--hours", "2", "--games-left", "5"},
     std::nullopt,
     "--hours"},
    {{"advise", "--games", "10", "--big", "0", "--reg", "0", "--games-per-hour", "600"},
     std::nullopt,
     "--games-per-hour"},
    {{"advise", "--games", "10", "--big", "0", "--reg", "0", "--hours", "0"},
     std::nullopt,
     "--hours"},
    {{"advise", "--games", "10", "--big", "0", "--reg", "0", "--hours", "50"},
     std::nullopt,
     "--hours"},
    {{"advise", "--games", "10", "--big", "0", "--reg", "0", "--hours", "20", "--games-per-hour",
      "5000"},
     std::nullopt,
     "--hours"},
    {{"advise", "--games", "10", "--big", "0", "--reg", "0", "--games-left", "0"},
     std::nullopt,
     "--games-left"},
    {{"advise", "--games", "10", "--big", "0", "--reg", "0", "--continuations", "0"},
     std::nullopt,
     "--continuations"},
    {{"advise", "--games", "10", "--big", "0", "--reg", "0", "--held", "-5"},
     std::nullopt,
     "--held"},
    {{"advise", "--games", "10", "--big", "0", "--reg", "0", "--prior", "0,0,0,0,0,0"},
     std::nullopt,
     "--prior"},
    {{"--threads", "2", "advise", "--games", "10", "--big", "0", "--reg", "0"},
     std::nullopt,
     "--threads: goes after advise"},
    {{"advise", "--games", "10", "--big", "0", "--reg", "0", "exact"},
     std::nullopt,
     "exact: one subcommand at a time"},
    {{"advise", "--log", "FILE"},
     "draw,kind,role,bet,paid\n1,ordinary,none,2,0\n",
     "FILE:2: column 'bet': is 2, but the machine bets 3"},
    {{"advise", "--log", "/nonexistent/log.csv"}, std::nullopt, "--log: cannot read"},
    {{"advise", "--log", "/"}, std::nullopt, "--log: cannot read '/': Is a directory"},
    // The hall's policy file and the parts a merge reads, alike.
    {{"hall", "--days", "5", "--policy-file", "/proc/self/mem"},
     std::nullopt,
     "--policy-file: '/proc/self/mem' cannot be read: Input/output error"},
    {{"hall", "--days", "5", "--policy-file", "/"},
     std::nullopt,
     "--policy-file: '/' cannot be read: Is a directory"},
    {{"merge", "/proc/self/mem"},
     std::nullopt,
     "'/proc/self/mem' cannot be read: Input/output error"},
    {{"merge", "/"}, std::nullopt, "'/' cannot be read: Is a directory"},
    {{"advise", "--log", "/proc/self/mem"},
     std::nullopt,
     "--log: cannot read '/proc/self/mem': Input/output error"},
};

// UTF-8 with no control character: none of C0, DEL, or C1 (U+0080..U+009F, written C2 80..9F).
bool printableUtf8(const std::string& text) {
  // The header has no step because characters differ in length; the last line of the body moves i
  // on by the bytes just checked.
  for (std::size_t i = 0; i < text.size();) {
    // Plain char may be signed, and then 0xC2 would be negative, compare below 0x80 and pass for
    // ASCII. The cast makes the ranges below mean what they say.
    const auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length, tested from the highest range down so that the first match
    // is the right one: 0xE3 is below 0xF0 but not below 0xE0, so 3. What falls through, 0x80 to
    // 0xC1, gets 0: continuation bytes with no lead, and the leads that could only begin an
    // overlong form.
    std::size_t length = byte < 0x80    ? 1
                         : byte >= 0xF0 ? 4
                         : byte >= 0xE0 ? 3
                         : byte >= 0xC2 ? 2
                                        : 0;
    // A length of 0 must leave here, or i would never move and the loop would not end. The second
    // test catches a character cut off by the end of the text, and also keeps text[i + k] below
    // within bounds.
    if (length == 0 || i + length > text.size()) return false;
    // This refuses the carriage return (0x0D) and the escape (0x1B) that some rows put into their
    // values. It refuses the line feed too, so the caller has to take the message's closing one
    // off first.
    if (length == 1 && (byte < 0x20 || byte == 0x7F)) return false;
    // Starts at 1 because the lead byte is already judged; for a single-byte character the body
    // does not run.
    for (std::size_t k = 1; k < length; ++k) {
      // A continuation byte has 10 as its top two bits: 0x9B & 0xC0 is 0x80 and passes, while the
      // letter x, 0x78, gives 0x40 and fails.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    // C1 controls are well-formed UTF-8, so the checks above let them by. C2 9B is U+009B, which a
    // terminal may take as the start of a control sequence, and is refused; C2 A0, the first
    // character after that range, passes. The index is in range because a lead of 0xC2 means a
    // length of 2, checked already.
    if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
    i += length;
  }
  // An empty text gets here too and counts as printable, so the caller has to deal with a missing
  // message itself.
  return true;
}

// Takes the text by value and edits that copy, so the table's rows stay as written. It serves both
// the arguments and the expected piece: "FILE:3: column 'big'" becomes the real path followed by
// ":3: column 'big'". A text without the word comes back unchanged.
std::string replaced(std::string text, const std::string& path) {
  // Each search starts where the last replacement ended, so a word that stands more than once is
  // replaced each time.
  for (auto at = text.find("FILE"); at != std::string::npos; at = text.find("FILE", at)) {
    // The 4 is the length of "FILE" and has to change along with the word.
    text.replace(at, 4, path);
    // Steps over the path just put in. Without it, a temporary folder whose own name contains FILE
    // would be found again and again, and the text would grow without end.
    at += path.size();
  }
  return text;
}

using testing::contents;

// The rows run in one test, one after the other. The checks on the outcome are EXPECTs, so a row
// that fails is reported and the next still runs; the two ASSERTs on the temporary files end the
// whole table.
TEST(BadInputTest, EveryBadInputEndsWithCodeTwoAndOneSafeLineNamingWhatIsWrong) {
  // Declared outside the loop so that the folder lasts for all the rows; it goes, with the file in
  // it, when the test ends.
  const testing_support::TempFolder folder;
  // Only a name at this point: the file comes into being with the first row that has a csv text.
  const std::string path = folder.file("bad-input.csv");
  for (const BadInput& bad : kBadInputs) {
    std::string trace;
    // Built anew for each row, holding the arguments after the program's name.
    std::vector<std::string> args;
    for (const std::string& arg : bad.args) {
      args.push_back(replaced(arg, path));
      // The trace is made from the replaced arguments, so a failure shows the command line as the
      // program got it, with the real path.
      trace += args.back() + " ";
    }
    // The arguments include escape sequences, bytes that are not UTF-8 and a value of 10'000'000
    // digits, so the trace goes through safeLine before gtest may print it. It is attached to each
    // failure up to the end of this pass of the loop.
    SCOPED_TRACE(safeLine(trace));
    // Opening for writing empties the file, so nothing of the previous row's text remains. Binary
    // mode matters for the rows about CR line ends and UTF-16, whose bytes must arrive
    // untranslated. The temporary stream closes at the end of the statement, before the program
    // opens the file.
    if (bad.csv) std::ofstream(path, std::ios::binary) << *bad.csv;
    // Real files in place of stdout and stderr, as runProgram takes FILE pointers; each is deleted
    // by itself when closed.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // tmpfile gives null when it cannot create a file, and the calls below need real streams, so
    // these are ASSERTs.
    ASSERT_NE(out, nullptr);
    ASSERT_NE(err, nullptr);
    // A call, not a new process: the arguments reach the program as the strings they are, empty
    // ones and odd bytes included, with no shell in between.
    const int code = runProgram(standardMachine(), args, out, err);
    // Both are read out before the fclose calls, which delete the files.
    const std::string output = contents(out);
    const std::string message = contents(err);
    std::fclose(out);
    std::fclose(err);

    // Exactly 2, not merely something other than 0, so that bad input can be told from other ways
    // to fail.
    EXPECT_EQ(code, 2);
    EXPECT_EQ(output, "");
    // Searching backwards from position 0 can match only there, so the message has to begin with
    // the program's name.
    EXPECT_EQ(message.rfind("pachislot-sim: ", 0), 0u) << message;
    // The expected piece goes through the same replacement as the arguments, so a message about a
    // file must show the very path it was given.
    EXPECT_NE(message.find(replaced(bad.named, path)), std::string::npos) << message;
    // Without a message the checks below would pass and prove nothing: size() - 1 wraps round to
    // the largest value, which equals the npos that find returns. The missing prefix has already
    // been reported as a failure above.
    if (message.empty()) continue;
    // The first line feed has to be the last character, which settles two things at once: the
    // message ends its line, and it has no second one.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    // The closing line feed is cut off because printableUtf8 refuses control characters, and that
    // one is wanted.
    EXPECT_TRUE(printableUtf8(message.substr(0, message.size() - 1))) << message;
    // Counted in bytes, with the prefix, the path and the line feed included. It is a bound for
    // the rows with values of 50'000 and 10'000'000 bytes, which have to be cut short when quoted;
    // a very long path to the temporary folder would use up some of it.
    EXPECT_LE(message.size(), 400u) << message;
  }
}

}  // namespace
}  // namespace pachislot::sim
