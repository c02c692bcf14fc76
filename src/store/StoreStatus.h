// What became of a read or a write of the kept days: done, or what stood in the way, with the
// storage's own message kept for the window to show. A failed write changes nothing that was
// kept before it.
//
// Ownership: a plain value. Threads: any.
#pragma once

#include <string>
#include <utility>

namespace pachislot {

enum class StoreFault {
  None,
  Locked,    // another program holds the data (a second pachislot, or a lock on the database)
  ReadOnly,  // the folder or the file may not be written
  Full,      // the disk (or the database's size limit) is full
  Corrupt,   // the file is no database, or a damaged one
  TooNew,    // written by a later version of the program: read, never written
  Failed,    // any other failure of the storage
};

class StoreStatus {
 public:
  StoreStatus() = default;
  StoreStatus(StoreFault fault, std::string detail) : m_fault(fault), m_detail(std::move(detail)) {}

  static StoreStatus done() { return {}; }

  bool ok() const noexcept { return m_fault == StoreFault::None; }
  StoreFault fault() const noexcept { return m_fault; }
  // The storage's own words (the database's message, a file name); empty when ok.
  const std::string& detail() const noexcept { return m_detail; }

 private:
  StoreFault m_fault = StoreFault::None;
  std::string m_detail;
};

}  // namespace pachislot
