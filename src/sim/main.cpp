// pachislot-sim: the batch simulator. Plays the machine headless through the main window's own
// logic and reports its figures as a table or as JSON.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/StandardMachine.h"
#include "sim/CheckedOutput.h"
#include "sim/Program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  int code = pachislot::sim::runProgram(pachislot::standardMachine(), args, stdout, stderr);
  // Closing is the last write: a full disk or a lost pipe can show only here.
  errno = 0;
  if (std::fclose(stdout) != 0 && code == 0) {
    std::fprintf(stderr, "pachislot-sim: %s\n", pachislot::sim::writeFailure(errno).c_str());
    code = 1;
  }
  return code;
}
