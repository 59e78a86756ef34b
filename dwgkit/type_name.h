#pragma once
// A record's DXF name ("LINE", "ACDBDICTIONARYWDFLT"): a pointer to the one
// copy of that name the program keeps. A drawing holds a handful of names
// over many records, so a record carries 8 bytes for its name instead of a
// string of its own, copying a record copies a pointer, and two names are
// equal when their pointers are. The copies are made on first use and kept
// for the whole run (the names seen, not the records: a few kilobytes).
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace dwgkit {

class TypeName {
 public:
  TypeName() : name_(&empty_name()) {}
  TypeName(std::string_view name) : name_(&intern(name)) {}
  TypeName(const char* name) : TypeName(std::string_view(name)) {}
  TypeName(const std::string& name) : TypeName(std::string_view(name)) {}

  const std::string& str() const { return *name_; }
  operator const std::string&() const { return *name_; }
  operator std::string_view() const { return *name_; }
  const char* c_str() const { return name_->c_str(); }
  const char* data() const { return name_->data(); }
  size_t size() const { return name_->size(); }
  bool empty() const { return name_->empty(); }
  char operator[](size_t i) const { return (*name_)[i]; }
  std::string::const_iterator begin() const { return name_->begin(); }
  std::string::const_iterator end() const { return name_->end(); }

  friend bool operator==(const TypeName& a, const TypeName& b) { return a.name_ == b.name_; }
  friend bool operator==(const TypeName& a, const char* b) { return *a.name_ == b; }
  friend bool operator==(const TypeName& a, std::string_view b) { return *a.name_ == b; }
  friend bool operator==(const TypeName& a, const std::string& b) { return *a.name_ == b; }
  friend bool operator<(const TypeName& a, const TypeName& b) { return *a.name_ < *b.name_; }
  friend std::string operator+(const std::string& a, const TypeName& b) { return a + *b.name_; }
  friend std::string operator+(std::string&& a, const TypeName& b) { return std::move(a) + *b.name_; }
  friend std::string operator+(const char* a, const TypeName& b) { return a + *b.name_; }
  friend std::string operator+(const TypeName& a, const std::string& b) { return *a.name_ + b; }
  friend std::string operator+(const TypeName& a, const char* b) { return *a.name_ + b; }
  friend std::ostream& operator<<(std::ostream& out, const TypeName& t);

 private:
  const std::string* name_;

  static const std::string& empty_name();
  // The kept copy of the name (made on first use); safe from any thread.
  static const std::string& intern(std::string_view name);
};

}  // namespace dwgkit
