/*
 * Scans COLLADA text tag by tag without an XML parser and returns a reason when arrays, index
 * lists or accessors disagree. Check walks each '<' and splits the tag into its name, its
 * attribute text and the text up to the next tag. It checks array and index tags on the spot,
 * records each array's value count by id, and collects each accessor's source, count, stride,
 * offset and param count. Only after the whole scan is each accessor that names a known array by
 * '#id' checked against it, so arrays may come before or after the accessors that use them.
 */
#include "CColladaCheck.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace {

// Tags whose text is counted as values; only float_array and int_array must hold numbers.
const char* const kArrayTags[] = {"float_array", "int_array",    "Name_array", "bool_array",
                                  "IDREF_array", "SIDREF_array", "token_array"};
// Tags whose text may hold only unsigned whole numbers.
const char* const kIndexTags[] = {"p", "vcount", "v", "h"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

template <class Visit>
void ForEachToken(std::string_view text, Visit visit) {
  // Visits runs of non-space characters in order; leading, trailing and repeated spaces yield no
  // empty tokens.
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !IsSpace(text[at])) ++at;
    if (at > start) visit(text.substr(start, at - start));
  }
}

// Digits only, with no sign: "12" passes, while "-1" and the empty token fail.
bool IsWholeNumber(std::string_view token) {
  for (char c : token)
    if (c < '0' || c > '9') return false;
  return !token.empty();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the letters at `at` are the word, in any case; moves past it.
bool TakeWord(std::string_view token, size_t& at, std::string_view word) {
  // at never exceeds the token's size, so the subtraction does not wrap. Setting bit 0x20 lowers
  // an upper-case letter, so "NaN" matches "nan"; word must be given in lower case.
  if (token.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if ((token[at + i] | 0x20) != word[i]) return false;
  at += word.size();
  return true;
}

// A number as Assimp's reader takes one, the whole token: a sign, then
// "nan", "inf" or "infinity" in any case, or digits with a decimal point or
// a decimal comma (as exporters under a comma locale write), a point needing
// no digits after it, and an exponent.
bool IsNumber(std::string_view token) {
  size_t at = 0;
  if (at < token.size() && (token[at] == '-' || token[at] == '+')) ++at;
  // Example: "-Infinity" takes the sign, then "inf" and "inity", and ends at the token's end;
  // "info" fails.
  if (TakeWord(token, at, "nan")) return at == token.size();
  if (TakeWord(token, at, "inf")) {
    TakeWord(token, at, "inity");
    return at == token.size();
  }
  auto digits = [&]() {
    const size_t start = at;
    while (at < token.size() && IsDigit(token[at])) ++at;
    return at > start;
  };
  const bool whole = digits();
  const bool separator = at < token.size() && (token[at] == '.' || token[at] == ',');
  // A separator counts only with a digit after it, so ".5" and "1,5" pass. "5." passes through the
  // point branch below, while "5," stops at the comma and fails.
  if (separator && at + 1 < token.size() && IsDigit(token[at + 1])) {
    ++at;
    digits();
  } else if (!whole) {
    return false;
  } else if (at < token.size() && token[at] == '.') {
    ++at;
  }
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
    ++at;
    if (at < token.size() && (token[at] == '-' || token[at] == '+')) ++at;
    // An exponent needs a digit: "1e" and "1e+" fail, and "1e-3" passes.
    if (!digits()) return false;
  }
  return at == token.size();
}

// One start tag: its name, attributes, and the text up to the next tag.
struct Element {
  std::string_view name;
  std::string_view attributes;
  std::string_view content;
  size_t end = 0;  // where the tag ends
};

// The value of the attribute in the tag's attribute text; empty when absent.
std::string_view Attribute(std::string_view attributes, std::string_view name) {
  for (size_t at = attributes.find(name); at != std::string_view::npos; at = attributes.find(name, at + 1)) {
    // A match must open the attribute text or follow a space, so a search for "id" skips "sid".
    const bool starts = at == 0 || IsSpace(attributes[at - 1]);
    size_t equals = at + name.size();
    while (equals < attributes.size() && IsSpace(attributes[equals])) ++equals;
    if (!starts || equals >= attributes.size() || attributes[equals] != '=') continue;
    size_t quote = equals + 1;
    while (quote < attributes.size() && IsSpace(attributes[quote])) ++quote;
    // An equals sign with no quote after it gives empty rather than trying later matches.
    if (quote >= attributes.size() || (attributes[quote] != '"' && attributes[quote] != '\'')) return {};
    const size_t close = attributes.find(attributes[quote], quote + 1);
    if (close == std::string_view::npos) return {};
    return attributes.substr(quote + 1, close - quote - 1);
  }
  return {};
}

// A whole number attribute; fallback when absent, -1 when it is no number.
long long NumberAttribute(std::string_view attributes, std::string_view name, long long fallback) {
  const std::string_view value = Attribute(attributes, name);
  if (value.empty()) return fallback;
  // An empty value such as count="" counts as absent. More than 15 digits is refused, which keeps
  // each value well inside long long.
  if (!IsWholeNumber(value) || value.size() > 15) return -1;
  return std::atoll(std::string(value).c_str());
}

bool Is(std::string_view name, const char* const* tags, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (name == tags[i]) return true;
  return false;
}

}  // namespace

CString CColladaCheck::Check(const std::vector<BYTE>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::map<std::string, long long> arrays;  // by id: the values each holds
  struct Accessor {
    std::string source;
    long long count, stride, offset, params;
  };
  std::vector<Accessor> accessors;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    Element element;
    size_t nameEnd = at + 1;
    // The name stops at a space, '>' or '/'. A closing tag "</x>" therefore gets an empty name,
    // and comments or "<?xml" get names that no check matches.
    while (nameEnd < text.size() && !IsSpace(text[nameEnd]) && text[nameEnd] != '>' && text[nameEnd] != '/')
      ++nameEnd;
    element.name = text.substr(at + 1, nameEnd - at - 1);
    const size_t close = text.find('>', nameEnd);
    if (close == std::string_view::npos) break;
    // A '/' just before '>' marks a self-closing tag, which gets no content and keeps the '/' out
    // of its attributes.
    const bool empty = close > at && text[close - 1] == '/';
    element.attributes = text.substr(nameEnd, close - nameEnd - (empty ? 1 : 0));
    const size_t next = text.find('<', close);
    element.content =
        empty ? std::string_view()
              : text.substr(close + 1, (next == std::string_view::npos ? text.size() : next) - close - 1);

    if (Is(element.name, kArrayTags, std::size(kArrayTags))) {
      long long values = 0;
      bool numbers = true;
      const bool numeric = element.name == "float_array" || element.name == "int_array";
      ForEachToken(element.content, [&](std::string_view token) {
        ++values;
        if (numeric && !IsNumber(token)) numbers = false;
      });
      const std::string id(Attribute(element.attributes, "id"));
      if (!numbers) return CString(("the array \"" + id + "\" holds something that is not a number").c_str());
      // Assimp takes a missing count for 0.
      if (Attribute(element.attributes, "count").empty())
        return CString(("the array \"" + id + "\" does not say how many values it holds").c_str());
      // count is present by now. One that is no whole number gives -1, which never equals a token
      // count, so it is reported as a mismatch.
      const long long count = NumberAttribute(element.attributes, "count", values);
      if (count != values) {
        CString reason;
        reason.Format("the array \"%s\" says it holds %lld values but holds %lld", id.c_str(), count, values);
        return reason;
      }
      // An array without an id cannot be named by an accessor; a repeated id keeps the last
      // array's count.
      if (!id.empty()) arrays[id] = values;
    } else if (Is(element.name, kIndexTags, std::size(kIndexTags))) {
      bool whole = true;
      ForEachToken(element.content, [&](std::string_view token) { whole = whole && IsWholeNumber(token); });
      if (!whole) return "an index list holds something that is not a whole number";
    } else if (element.name == "accessor") {
      Accessor accessor;
      accessor.source = std::string(Attribute(element.attributes, "source"));
      accessor.count = NumberAttribute(element.attributes, "count", 0);
      accessor.stride = NumberAttribute(element.attributes, "stride", 1);
      accessor.offset = NumberAttribute(element.attributes, "offset", 0);
      if (accessor.count < 0 || accessor.stride < 0 || accessor.offset < 0)
        return "an accessor gives a count, stride or offset that is not a whole number";
      // The params counted are the "<param" tags between this tag's '>' and the next "</accessor".
      const size_t end = text.find("</accessor", close);
      const std::string_view body = text.substr(close, end == std::string_view::npos ? 0 : end - close);
      accessor.params = 0;
      for (size_t p = body.find("<param"); p != std::string_view::npos; p = body.find("<param", p + 1))
        ++accessor.params;
      accessors.push_back(accessor);
    }
    // Searching resumes after this tag's '>'.
    at = close;
  }
  for (const Accessor& accessor : accessors) {
    // Accessors without a '#' reference, with count 0, or naming an array that was not found are
    // left to Assimp.
    if (accessor.source.size() < 2 || accessor.source[0] != '#' || accessor.count == 0) continue;
    const auto array = arrays.find(accessor.source.substr(1));
    if (array == arrays.end()) continue;
    // The last element read starts at offset + (count - 1) * stride and
    // takes one value per parameter (in long double: the attributes may be
    // as large as fifteen digits).
    const long double needed = static_cast<long double>(accessor.offset) +
                               static_cast<long double>(accessor.count - 1) * accessor.stride +
                               accessor.params;
    // Example: count 3, stride 3, offset 0 and 3 params need 0 + 2 * 3 + 3 = 9 values, so an array
    // of 8 fails.
    if (needed > static_cast<long double>(array->second))
      return CString(("an accessor reads past the end of the array \"" + array->first + "\"").c_str());
  }
  return CString();
}
