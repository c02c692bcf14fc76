#include "runtime/FileSetWriter.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace pachislot {

namespace {

// How far one file of the set has come.
struct Place {
  std::string fresh;       // the new text's helper file
  bool freshMade = false;  // something of it is on the disk (a failed write may leave part)
  std::string kept;        // the old file's helper name; empty when there was no old file
  bool keptMade = false;
};

// Helper names tried for one file before the writer gives up on it.
constexpr int kHelperNames = 1000;

}  // namespace

std::vector<std::string> FileSetWriter::existing(std::span<const FileToWrite> files) const {
  std::vector<std::string> found;
  for (const FileToWrite& file : files) {
    if (m_layer.exists(file.path)) found.push_back(file.path);
  }
  return found;
}

std::string FileSetWriter::freeName(const std::string& path, const char* tag,
                                    const std::vector<std::string>& taken) const {
  for (int n = 1; n <= kHelperNames; ++n) {
    std::string name = path + tag + std::to_string(n);
    if (std::find(taken.begin(), taken.end(), name) == taken.end() && !m_layer.exists(name)) {
      return name;
    }
  }
  return {};
}

FileSetOutcome FileSetWriter::write(std::span<const FileToWrite> files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].path.empty()) throw std::invalid_argument("a file of the set has no path");
    for (std::size_t j = 0; j < i; ++j) {
      if (files[j].path == files[i].path) {
        throw std::invalid_argument("the set names a file twice: " + files[i].path);
      }
    }
  }
  FileSetOutcome outcome;
  auto fault = [&outcome](const std::string& path, FileStep step, int error,
                          const std::string& helper = {}) {
    outcome.faults.push_back(FileFault{path, step, error, helper});
  };
  auto removeHelper = [&](const std::string& path, const std::string& helper) {
    if (const int error = m_layer.remove(helper); error != 0) {
      fault(path, FileStep::Remove, error, helper);
    }
  };

  std::vector<Place> places(files.size());
  std::vector<std::string> taken;
  for (const FileToWrite& file : files) taken.push_back(file.path);

  // Every new text in full beside its file; all of them are tried, so that every failure shows.
  bool allWritten = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    places[i].fresh = freeName(files[i].path, ".new~", taken);
    if (places[i].fresh.empty()) {
      fault(files[i].path, FileStep::Write, EEXIST);
      allWritten = false;
      continue;
    }
    taken.push_back(places[i].fresh);
    if (const int error = m_layer.writeNew(places[i].fresh, files[i].text); error != 0) {
      fault(files[i].path, FileStep::Write, error, places[i].fresh);
      allWritten = false;
      // The name was free: what is there now is what the write left (none when it was refused,
      // as in a folder that may not be written).
      places[i].freshMade = m_layer.exists(places[i].fresh);
    } else {
      places[i].freshMade = true;
    }
  }
  // Only helpers that were made are removed: a removal of one never made would only fail again
  // where the writes failed, and name a file the player never had.
  auto dropFresh = [&](std::size_t from) {
    for (std::size_t i = from; i < files.size(); ++i) {
      if (places[i].freshMade) removeHelper(files[i].path, places[i].fresh);
    }
  };
  auto dropKept = [&] {
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (places[i].keptMade) removeHelper(files[i].path, places[i].kept);
    }
  };
  if (!allWritten) {
    dropFresh(0);
    return outcome;
  }

  // A copy of each old file, to put back should a later replacement fail.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!m_layer.exists(files[i].path)) continue;
    places[i].kept = freeName(files[i].path, ".old~", taken);
    const int error =
        places[i].kept.empty() ? EEXIST : m_layer.keepCopy(files[i].path, places[i].kept);
    if (error != 0) {
      fault(files[i].path, FileStep::Keep, error, places[i].kept);
      if (!places[i].kept.empty()) removeHelper(files[i].path, places[i].kept);  // a copy begun
      dropKept();
      dropFresh(0);
      return outcome;
    }
    taken.push_back(places[i].kept);
    places[i].keptMade = true;
  }

  // The new files in place, one by one; a failure puts back what was replaced before it.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (const int error = m_layer.replace(places[i].fresh, files[i].path); error != 0) {
      fault(files[i].path, FileStep::Replace, error, places[i].fresh);
      for (std::size_t j = 0; j < i; ++j) {
        if (places[j].keptMade) {
          if (const int back = m_layer.replace(places[j].kept, files[j].path); back != 0) {
            fault(files[j].path, FileStep::Restore, back, places[j].kept);
          }
          places[j].keptMade = false;  // put back, or left for the player under its name
        } else if (const int gone = m_layer.remove(files[j].path); gone != 0) {
          fault(files[j].path, FileStep::Remove, gone, files[j].path);
        }
      }
      dropKept();
      dropFresh(i);
      return outcome;
    }
  }
  outcome.written = true;
  dropKept();
  return outcome;
}

}  // namespace pachislot
