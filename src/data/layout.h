// Record layouts as field tables: one table per record kind drives decode, encode and dump.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/record.h"

namespace bw {

// T text, N number kept as text, C counter, D and S binary floating values, Y MMDDYY date.
enum class Enc { T, N, C, D, S, Y };

// One named field, or `count` equal fields one after another. Text kinds (T, N, Y) are
// held as the stored text with its padding; C, D and S as doubles.
template <class R>
struct FieldSpec {
  const char* name;
  int offset;
  int width;  // of one element
  Enc enc;
  int count;
  std::string& (*text)(R&, int);
  double& (*number)(R&, int);

  bool is_text() const { return text != nullptr; }
  int element_offset(int i) const { return offset + i * width; }
};

template <class R>
struct Layout {
  int record_length;
  std::vector<FieldSpec<R>> fields;
};

// Each record struct has `Record raw` (the bytes as read) and `static const Layout<R>&
// layout()`. decode fills the fields from the bytes; encode writes the fields back over
// the bytes as read, so bytes that no field names survive untouched, and a binary field
// whose value did not change keeps its stored bytes exactly.
template <class R>
R decode(const Record& raw) {
  R r;
  r.raw = raw;
  for (const auto& f : R::layout().fields) {
    for (int i = 0; i < f.count; ++i) {
      int off = f.element_offset(i);
      switch (f.enc) {
        case Enc::T: case Enc::N: case Enc::Y: f.text(r, i) = raw.get_text(off, f.width); break;
        case Enc::C: f.number(r, i) = raw.get_counter(off); break;
        case Enc::D: f.number(r, i) = raw.get_double(off); break;
        case Enc::S: f.number(r, i) = raw.get_single(off); break;
      }
    }
  }
  return r;
}

template <class R>
Record encode(const R& record) {
  Record out = record.raw;
  R& r = const_cast<R&>(record);  // the accessors are shared by decode and encode
  for (const auto& f : R::layout().fields) {
    for (int i = 0; i < f.count; ++i) {
      int off = f.element_offset(i);
      switch (f.enc) {
        case Enc::T: case Enc::N: case Enc::Y: out.put_text(off, f.width, f.text(r, i)); break;
        case Enc::C:
          if (out.get_counter(off) != f.number(r, i) || out.get_text(off, 8).find_first_not_of(' ') == std::string::npos)
            out.put_counter(off, static_cast<long long>(f.number(r, i)));
          break;
        case Enc::D:
          if (out.get_double(off) != f.number(r, i)) out.put_double(off, f.number(r, i));
          break;
        case Enc::S:
          if (out.get_single(off) != f.number(r, i)) out.put_single(off, f.number(r, i));
          break;
      }
    }
  }
  return out;
}

// A new record of kind R: every text field blank and every binary field 0, the bytes no
// field names blank.
template <class R>
R blank_record() {
  R r = decode<R>(Record(R::layout().record_length));
  for (const auto& f : R::layout().fields)
    if (!f.is_text())
      for (int i = 0; i < f.count; ++i) f.number(r, i) = 0;
  r.raw = encode(r);
  return r;
}

// Field table entries: BW_TEXT(Rec, member, offset, width, Enc::T) for a std::string
// member, BW_NUMBER(Rec, member, offset, width, Enc::D) for a double member, and the
// _ARRAY forms for a std::array member of `count` elements.
#define BW_TEXT(R, m, off, w, enc) \
  ::bw::FieldSpec<R>{#m, off, w, ::bw::enc, 1, [](R& r, int) -> std::string& { return r.m; }, nullptr}
#define BW_NUMBER(R, m, off, w, enc) \
  ::bw::FieldSpec<R>{#m, off, w, ::bw::enc, 1, nullptr, [](R& r, int) -> double& { return r.m; }}
#define BW_TEXT_ARRAY(R, m, off, w, enc, n) \
  ::bw::FieldSpec<R>{#m, off, w, ::bw::enc, n, [](R& r, int i) -> std::string& { return r.m[i]; }, nullptr}
#define BW_NUMBER_ARRAY(R, m, off, w, enc, n) \
  ::bw::FieldSpec<R>{#m, off, w, ::bw::enc, n, nullptr, [](R& r, int i) -> double& { return r.m[i]; }}

}  // namespace bw
