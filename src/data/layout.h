// Record layouts as field tables: one table per record kind drives decode, encode and dump.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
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

// decode_into's work for a record kind, worked out once from its table: the field
// elements by kind, and how far into the record they reach.
template <class R>
struct DecodePlan {
  struct Text {
    int offset, width, index;
    std::string& (*field)(R&, int);
  };
  struct Number {
    Enc enc;
    int offset, index;
    double& (*field)(R&, int);
  };
  std::vector<Text> texts;
  std::vector<Number> doubles, others;  // D, and C or S
  int extent = 0;

  static const DecodePlan& of_layout() {
    static const DecodePlan plan = [] {
      DecodePlan made;
      for (const auto& f : R::layout().fields) {
        for (int i = 0; i < f.count; ++i) {
          const int offset = f.element_offset(i);
          made.extent = std::max(made.extent, offset + f.width);
          if (f.enc == Enc::T || f.enc == Enc::N || f.enc == Enc::Y)
            made.texts.push_back({offset, f.width, i, f.text});
          else
            (f.enc == Enc::D ? made.doubles : made.others).push_back({f.enc, offset, i, f.number});
        }
      }
      return made;
    }();
    return plan;
  }
};

// Each record struct has `Record raw` (the bytes as read) and `static const Layout<R>&
// layout()`. decode fills the fields from the bytes; encode writes the fields back over
// the bytes as read, so bytes that no field names survive untouched, and a binary field
// whose value did not change keeps its stored bytes exactly. decode_into decodes into a
// record kept from one read to the next, whose buffers keep their room. A record too
// short for the layout throws std::out_of_range and leaves `r` as it was.
template <class R>
void decode_into(R& r, const Record& raw) {
  const DecodePlan<R>& plan = DecodePlan<R>::of_layout();
  const char* bytes = raw.text_view(0, plan.extent).data();
  r.raw = raw;
  for (const auto& t : plan.texts) {
    // A field decoded before has its width already: its bytes are copied over.
    std::string& text = t.field(r, t.index);
    const char* stored = bytes + t.offset;
    const auto width = static_cast<std::size_t>(t.width);
    if (text.size() != width)
      text.assign(stored, width);
    else if (width == 1)  // the many one-character options and codes
      text[0] = *stored;
    else
      std::memcpy(text.data(), stored, width);
  }
  for (const auto& d : plan.doubles) d.field(r, d.index) = raw.get_double(d.offset);
  for (const auto& n : plan.others)
    n.field(r, n.index) = n.enc == Enc::C ? raw.get_counter(n.offset) : raw.get_single(n.offset);
}

template <class R>
R decode(const Record& raw) {
  R r;
  decode_into(r, raw);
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
