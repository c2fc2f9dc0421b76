/*
 * Turns records into index keys of one fixed length and searches a tag's keys by prefix.
 * KeyMaker's constructor binds the key parts to fields and settles their widths once; key() then
 * cuts a record by those bindings and joins the pieces, so that plain byte comparison gives the
 * tag's order. TagIndex hands the joined length to its key store and seeks in that store.
 */
#include "platform/tables/tag_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/desktop/errors.h"
#include "platform/values/text.h"
#include "platform/values/values.h"

namespace tables {
namespace {

std::size_t default_width(const Field& f) {
  switch (f.type) {
    case FieldType::integer: return 11;
    case FieldType::datetime: return 14;
    default: return static_cast<std::size_t>(f.width);
  }
}

bool numeric(FieldType t) { return t == FieldType::number || t == FieldType::floating || t == FieldType::integer; }

// Eight bytes that sort as the numbers do.
std::string ordered_bytes(double v) {
  // Negative zero and NaN are made plain zero, so they share its key; the sign bit would otherwise
  // put negative zero just below it.
  if (v == 0 || std::isnan(v)) v = 0;
  auto bits = std::bit_cast<std::uint64_t>(v);
  // Setting the sign bit lifts positive numbers above negative ones, and inverting a negative
  // number puts larger magnitudes lower. The leading bytes of 1.0 go from 3F F0 to BF F0, of -1.0
  // from BF F0 to 40 0F, and of -2.0 from C0 00 to 3F FF.
  bits = (bits >> 63) != 0 ? ~bits : bits | (1ull << 63);
  std::string out(8, '\0');
  // The highest byte goes first, since keys compare from the left.
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
  return out;
}

std::string two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

}  // namespace

KeyMaker::KeyMaker(const TagDef& def, const std::vector<dbf::Descriptor>& fields) {
  for (const auto& part : def.key) {
    std::size_t pos = fields.size();
    // The scan runs to the end, so of several visible fields with one name the last is bound; pos
    // stays at fields.size() when none matches.
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (!fields[i].hidden && values::iequals(fields[i].field.name, values::alltrim(part.field))) pos = i;
    if (pos == fields.size())
      desktop::raise(desktop::error::kVariableNotFound,
                     "Variable \"" + part.field + "\" is not found (tag \"" + def.name + "\").");
    const Field& f = fields[pos].field;
    if (f.type == FieldType::memo)
      desktop::raise(desktop::error::kDataTypeMismatch, "Memo field \"" + f.name + "\" cannot be part of a key.");
    const bool natural = part.natural && numeric(f.type);
    // A natural part takes 8 bytes whatever width it asks for; natural on a field that is not
    // numeric was dropped above.
    const std::size_t width = natural ? 8 : part.width != 0 ? part.width : default_width(f);
    parts_.push_back({fields[pos], pos, width, natural});
    length_ += width;
  }
  if (parts_.empty()) desktop::raise(desktop::error::kDataTypeMismatch, "Tag \"" + def.name + "\" has no key.");
}

std::string KeyMaker::key(std::string_view record) const {
  std::string key;
  key.reserve(length_);
  for (const auto& p : parts_) {
    const Field& f = p.field.field;
    const std::string_view bytes = record.substr(p.field.offset, static_cast<std::size_t>(f.width));
    std::string piece;
    switch (f.type) {
      case FieldType::text:
        piece.assign(bytes);
        // Zero bytes become blanks, so a field filled with either gets the same key.
        for (char& c : piece)
          if (c == '\0') c = ' ';
        break;
      case FieldType::date: piece.assign(bytes); break;
      case FieldType::logical: piece = std::get<bool>(dbf::decode(p.field, record)) ? "T" : "F"; break;
      case FieldType::datetime: {
        const auto t = std::get<values::DateTime>(dbf::decode(p.field, record));
        // The empty piece is filled with blanks below, which sort before any digit.
        if (t.empty()) break;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.date.year, t.date.month, t.date.day);
        piece = buf + two(t.hour) + two(t.minute) + two(t.second);
        break;
      }
      default: {
        const double v = std::get<double>(dbf::decode(p.field, record));
        piece = p.natural ? ordered_bytes(v)
                          : values::number_to_plain_text(v == 0 ? 0.0 : v, static_cast<int>(p.width),
                                                         f.type == FieldType::integer ? 0 : f.decimals);
      }
    }
    // Pads or cuts on the right to the bound width: a date part of width 6 keeps "yyyymm".
    piece.resize(p.width, ' ');
    key += piece;
  }
  return key;
}

bool KeyMaker::uses(std::size_t field) const {
  for (const auto& p : parts_)
    if (p.position == field) return true;
  return false;
}

// maker_ reads def_ and keys_ reads maker_, so the members must stay declared in this order.
TagIndex::TagIndex(TagDef def, const std::vector<dbf::Descriptor>& fields)
    : def_(std::move(def)), maker_(def_, fields), keys_(maker_.length()) {}

std::uint32_t TagIndex::seek(std::string_view prefix, bool descending) const {
  std::uint32_t r = 0;
  if (!descending) {
    r = keys_.lower_bound(prefix);
  } else {
    // Filling with FF bytes gives a bound that no key beginning with prefix exceeds: for keys of 4
    // bytes, "AB" becomes "AB" FF FF, which is above "ABZZ". A prefix longer than the keys is not
    // cut, so it fails the test below.
    std::string high(prefix);
    high.resize(std::max(maker_.length(), prefix.size()), '\xFF');
    r = keys_.last_not_above(high);
  }
  // The record found is just the nearest one, so its key must still begin with prefix; an empty
  // prefix accepts whichever record was found.
  return r != 0 && keys_.key(r).compare(0, prefix.size(), prefix) == 0 ? r : 0;
}

}  // namespace tables
