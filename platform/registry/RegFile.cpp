/*
 * Reads and writes registry export text for the current user's hive. ParseRegFile runs a Parser,
 * which decodes the bytes, splits them into logical lines with continuations joined, checks the
 * header and hands every later line to ReadLine; section lines set currentKey_ and create that
 * key, and value lines become RegistryValue objects stored under it. The parser's only state is
 * the current key and the line number that every failure names. FormatRegFile walks
 * MemoryRegistry::AllKeys, writing one section per key and each value as quoted text, dword or
 * wrapped hex in forms the parser reads.
 */
#include "platform/registry/RegFile.h"

#include <cstdint>
#include <vector>

#include "base/AppError.h"
#include "base/Text.h"
#include "base/Utf16.h"

namespace sumora::registry {
namespace {

constexpr std::string_view kSource = "Sumora:RegFile";
constexpr std::string_view kLineEnd = "\r\n";
// Hex data wraps so that no line grows past this width, as exports do.
constexpr std::size_t kLineWidth = 80;

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Names stand on one line of the file, so they may hold no line break or null.
bool FitsOnLine(std::string_view text) {
  // The explicit length of three keeps the null in the set; the literal alone would stop at the
  // line breaks.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Returns -1 for anything but a hex digit, which ReadHex turns into a failure.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Fills exactly `digits` lowercase places, most significant first and zero-padded: Hex(0x1A, 4)
// gives "001a".
std::string Hex(std::uint32_t number, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, number >>= 4)
    out[static_cast<std::size_t>(i)] = kDigits[number & 0xF];
  return out;
}

// The string types are stored as UTF-16LE code units.
std::string ToUtf16Bytes(std::string_view text) {
  std::string bytes;
  for (char16_t unit : base::Utf8ToUtf16(text)) {
    // Low byte first, so "A" becomes the bytes 41 00.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::string FromUtf16Bytes(std::string_view bytes) {
  std::u16string units;
  // Pairs bytes low then high; an odd final byte is left out, so callers check for an even count
  // first.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto low = static_cast<unsigned char>(bytes[i]);
    auto high = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(low | (high << 8)));
  }
  return base::Utf16ToUtf8(units);
}

struct Line {
  std::size_t number;  // of the first physical line
  std::string text;
};

// Reads an export line by line into a tree; every failure names its line.
class Parser {
 public:
  // fileName_ is only a view, so the caller's string must outlive the Parser, as it does within
  // ParseRegFile.
  explicit Parser(std::string_view fileName) : fileName_(fileName) {}
  MemoryRegistry Run(std::string_view bytes);

 private:
  [[noreturn]] void Fail(std::string_view reason) const {
    throw base::AppError(base::kErrBadFileFormat, std::string(kSource),
                         std::string(fileName_) + " line " + std::to_string(lineNumber_) + ": " +
                             std::string(reason));
  }
  std::string Decode(std::string_view bytes);
  static std::vector<Line> SplitLines(std::string_view text);
  void ReadLine(std::string_view line);
  void ReadSection(std::string_view line);
  void ReadValueLine(std::string_view line);
  std::string ReadQuoted(std::string_view& rest) const;
  RegistryValue ReadData(std::string name, std::string_view data) const;
  RegistryValue TypedValue(std::string name, std::uint32_t type, std::string bytes) const;
  std::string ReadBytes(std::string_view list) const;
  std::uint32_t ReadHex(std::string_view digits, std::size_t maxDigits,
                        std::string_view reason) const;

  std::string_view fileName_;
  std::size_t lineNumber_ = 1;
  std::string currentKey_;  // empty before the first [key] line
  MemoryRegistry tree_;
};

MemoryRegistry Parser::Run(std::string_view bytes) {
  std::vector<Line> lines = SplitLines(Decode(bytes));
  // Text with no lines gives an empty tree without needing the header.
  if (lines.empty()) return tree_;
  // Blanks after the header are allowed, blanks before it are not.
  if (TrimRight(lines.front().text) != kRegFileHeader) {
    Fail("the first line must be \"" + std::string(kRegFileHeader) + "\"");
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Taken from SplitLines, so a failure in a joined line names its first physical line.
    lineNumber_ = lines[i].number;
    ReadLine(lines[i].text);
  }
  return tree_;
}

// Exports come as UTF-16LE with a byte-order mark or as UTF-8.
std::string Parser::Decode(std::string_view bytes) {
  // A UTF-8 mark is dropped; text with neither mark is taken as UTF-8 as it stands.
  if (base::StartsWith(bytes, "\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  if (!base::StartsWith(bytes, "\xFF\xFE")) return std::string(bytes);
  // The count includes the two mark bytes, so an even total also means an even payload.
  if (bytes.size() % 2 != 0) Fail("a UTF-16 file must have an even number of bytes");
  return FromUtf16Bytes(bytes.substr(2));
}

// Splits at LF (dropping a CR before it) and joins hex data continued with a
// trailing backslash onto one line.
std::vector<Line> Parser::SplitLines(std::string_view text) {
  std::vector<Line> lines;
  bool continuing = false;
  std::size_t number = 0;
  // A last line without LF is still read, and a final LF adds no empty line.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    start = end + 1;
    ++number;
    if (continuing) {
      // The continued piece loses its leading indentation before being appended.
      lines.back().text += TrimLeft(piece);
    } else {
      lines.push_back({number, std::string(piece)});
    }
    std::string& current = lines.back().text;
    std::string_view trimmed = TrimRight(current);
    std::string_view content = TrimLeft(trimmed);
    // Section and comment lines never continue, even when they end in a backslash; trimming first
    // lets blanks follow the backslash.
    continuing = !content.empty() && content.front() != '[' && content.front() != ';' &&
                 trimmed.back() == '\\';
    // Drops the backslash and blanks after it: "hex:01,\" followed by "  02" joins into
    // "hex:01,02".
    if (continuing) current.resize(trimmed.size() - 1);
  }
  return lines;
}

void Parser::ReadLine(std::string_view line) {
  // Trimming both ends lets sections and values be indented.
  std::string_view text = base::Trim(line);
  if (text.empty() || text.front() == ';') return;
  if (text.front() == '[') return ReadSection(text);
  if (text.front() == '@' || text.front() == '"') return ReadValueLine(text);
  Fail("expected a [key] line or a \"name\"=value line");
}

void Parser::ReadSection(std::string_view line) {
  if (line.back() != ']') Fail("a key line must end with \"]\"");
  // Strips the brackets; "[]" leaves an empty path, which the root check rejects.
  std::string_view path = line.substr(1, line.size() - 2);
  if (!path.empty() && path.front() == '-')
    Fail("key deletions ([-...]) do not belong in a registry file");
  auto parts = SplitKeyPath(path);
  // SplitKeyPath drops leading backslashes, so "[\HKEY_CURRENT_USER\A]" passes; the stored path
  // keeps them, which Find ignores.
  if (parts.empty() || !base::EqualsIgnoreCase(parts.front(), kCurrentUserRoot)) {
    Fail("keys must lie under " + std::string(kCurrentUserRoot));
  }
  if (!FitsOnLine(path)) Fail("a key name may not hold a line break or a null character");
  currentKey_ = std::string(path);
  // A repeated section reopens its key, and later values join those already there.
  tree_.CreateKey(currentKey_);
}

void Parser::ReadValueLine(std::string_view line) {
  if (currentKey_.empty()) Fail("a value must follow a [key] line");
  std::string name;
  if (line.front() == '@') {
    // @ names the default value, held under an empty name.
    line.remove_prefix(1);
  } else {
    name = ReadQuoted(line);
    if (!FitsOnLine(name)) Fail("a value name may not hold a line break or a null character");
  }
  line = TrimLeft(line);
  // Blanks may stand between the name and "=".
  if (line.empty() || line.front() != '=') Fail("expected \"=\" after the value name");
  // A repeated name within a key replaces the earlier value where it stands.
  tree_.SetValue(currentKey_, ReadData(std::move(name), base::Trim(line.substr(1))));
}

// A text in quotation marks, with \\ and \" standing for \ and "; `rest` is
// left after the closing mark.
std::string Parser::ReadQuoted(std::string_view& rest) const {
  std::string out;
  // `at` starts past the opening mark, which every caller has already checked.
  for (std::size_t at = 1; at < rest.size();) {
    char c = rest[at++];
    if (c == '"') {
      rest.remove_prefix(at);
      return out;
    }
    if (c == '\\') {
      // Any other escape fails, as does a backslash at the very end.
      if (at == rest.size() || (rest[at] != '\\' && rest[at] != '"')) {
        Fail("a backslash in quotation marks must be followed by \\ or \"");
      }
      c = rest[at++];
    }
    out.push_back(c);
  }
  Fail("a quoted text has no closing quotation mark");
}

RegistryValue Parser::ReadData(std::string name, std::string_view data) const {
  if (!data.empty() && data.front() == '"') {
    std::string text = ReadQuoted(data);
    // Only blanks may follow the closing mark.
    if (!TrimLeft(data).empty()) Fail("nothing may follow the closing quotation mark");
    return RegistryValue::Text(std::move(name), std::move(text));
  }
  if (data == "-") Fail("value deletions (=-) do not belong in a registry file");
  if (base::StartsWithIgnoreCase(data, "dword:")) {
    return RegistryValue::Number(
        std::move(name),
        ReadHex(data.substr(6), 8, "dword: takes one to eight hexadecimal digits"));
  }
  if (base::StartsWithIgnoreCase(data, "hex:")) {
    return {std::move(name), ValueType::Binary, ReadBytes(data.substr(4))};
  }
  if (base::StartsWithIgnoreCase(data, "hex(")) {
    // The type runs to the first "):"; "hex(7):61,00" yields type 7 and the bytes after the colon.
    std::size_t close = data.find("):");
    if (close == std::string_view::npos) Fail("expected hex(<type>): before the data");
    std::uint32_t type =
        ReadHex(data.substr(4, close - 4), 8, "hex(<type>) takes a hexadecimal type number");
    return TypedValue(std::move(name), type, ReadBytes(data.substr(close + 2)));
  }
  Fail("expected a quoted text, dword: or hex data after \"=\"");
}

RegistryValue Parser::TypedValue(std::string name, std::uint32_t type, std::string bytes) const {
  // Types 1, 2 and 7 hold UTF-16LE text, so an odd byte count fails before decoding.
  bool text = type == 1 || type == 2 || type == 7;
  if (text && bytes.size() % 2 != 0) Fail("text data must have an even number of bytes");
  switch (type) {
    case 1:
      // FromStoredText drops the stored terminating null: hex(1):61,00,00,00 gives String "a".
      return RegistryValue::FromStoredText(std::move(name), ValueType::String,
                                           FromUtf16Bytes(bytes));
    case 2:
      return RegistryValue::FromStoredText(std::move(name), ValueType::ExpandString,
                                           FromUtf16Bytes(bytes));
    case 3:
      return {std::move(name), ValueType::Binary, std::move(bytes)};
    case 4:
      // Dword bytes are kept as given, whatever their count; AsNumber reads anything but four
      // bytes as zero.
      return {std::move(name), ValueType::Dword, std::move(bytes)};
    case 7:
      return RegistryValue::FromStoredText(std::move(name), ValueType::MultiString,
                                           FromUtf16Bytes(bytes));
    default:
      Fail("value type hex(" + Hex(type, 1) + ") is not supported");
  }
}

std::string Parser::ReadBytes(std::string_view list) const {
  std::string bytes;
  list = base::Trim(list);
  // "hex:" with nothing after it is empty data, not an error.
  if (list.empty()) return bytes;
  for (std::size_t start = 0;;) {
    std::size_t comma = list.find(',', start);
    std::string_view token =
        base::Trim(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
    bytes.push_back(static_cast<char>(
        ReadHex(token, 2, "hex data must be hexadecimal bytes separated by commas")));
    if (comma == std::string_view::npos) return bytes;
    start = comma + 1;
  }
}

std::uint32_t Parser::ReadHex(std::string_view digits, std::size_t maxDigits,
                              std::string_view reason) const {
  // The digit limit keeps eight digits within 32 bits and two within a byte.
  if (digits.empty() || digits.size() > maxDigits) Fail(reason);
  std::uint32_t number = 0;
  for (char c : digits) {
    int digit = HexDigitValue(c);
    if (digit < 0) Fail(reason);
    number = (number << 4) | static_cast<std::uint32_t>(digit);
  }
  return number;
}

// Unlike parser errors, writer errors name no file or line.
[[noreturn]] void Unwritable(std::string_view what) {
  throw base::AppError(base::kErrBadFileFormat, std::string(kSource),
                       "The registry file cannot hold " + std::string(what) + ".");
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Escapes exactly the two characters ReadQuoted unescapes, so the text reads back unchanged.
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string SectionLine(const std::string& path) {
  auto parts = SplitKeyPath(path);
  // The first part need only match the root ignoring case; the line uses kCurrentUserRoot's
  // spelling and no leading backslash, and the first part needs no line check.
  if (parts.empty() || !base::EqualsIgnoreCase(parts.front(), kCurrentUserRoot)) {
    Unwritable("the key " + path + ", which lies outside " + std::string(kCurrentUserRoot));
  }
  std::string line = "[" + std::string(kCurrentUserRoot);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (!FitsOnLine(parts[i])) Unwritable("a key name with a line break or a null character");
    line += "\\" + parts[i];
  }
  return line + "]";
}

// Comma-separated bytes, wrapped onto indented continuation lines.
std::string HexData(std::string prefix, std::string_view bytes) {
  std::string out = std::move(prefix);
  // Counts characters on the current output line, starting after the prefix.
  std::size_t column = out.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string token = Hex(static_cast<unsigned char>(bytes[i]), 2);
    // Every byte but the last carries its comma, so a wrap's backslash always follows a comma.
    if (i + 1 < bytes.size()) token += ',';
    // The +1 leaves room for the backslash, and the first byte never wraps. At column 78 a token
    // "ab," gives 78+3+1 = 82 > 80, so it wraps and the new line starts at column 2 after its
    // indent.
    if (i > 0 && column + token.size() + 1 > kLineWidth) {
      out += "\\";
      out += kLineEnd;
      out += "  ";
      column = 2;
    }
    out += token;
    column += token.size();
  }
  return out;
}

std::string ValueLine(const RegistryValue& value) {
  if (!FitsOnLine(value.name)) Unwritable("a value name with a line break or a null character");
  std::string head = value.name.empty() ? "@=" : Quote(value.name) + "=";
  const std::string nul(1, '\0');
  switch (value.type) {
    case ValueType::String:
      // Text with a line break or null cannot be quoted on one line, so it falls back to hex(1)
      // with its terminating null added.
      if (FitsOnLine(value.data)) return head + Quote(value.data);
      return HexData(head + "hex(1):", ToUtf16Bytes(value.data + nul));
    case ValueType::ExpandString:
      return HexData(head + "hex(2):", ToUtf16Bytes(value.data + nul));
    case ValueType::MultiString:
      // Each string ends in a null and the list in one more; an empty list is a single null.
      // "a\0b" is written as 61,00,00,00,62,00,00,00,00,00, and reading back drops the last two
      // nulls.
      return HexData(head + "hex(7):",
                     ToUtf16Bytes(value.data.empty() ? nul : value.data + nul + nul));
    case ValueType::Binary:
      return HexData(head + "hex:", value.data);
    case ValueType::Dword:
      // Four bytes print as eight digits, so 31 becomes dword:0000001f; other lengths can only be
      // carried as hex(4).
      if (value.data.size() == 4) return head + "dword:" + Hex(value.AsNumber(), 8);
      return HexData(head + "hex(4):", value.data);
  }
  // Reached only for a type value outside the enum's named cases.
  Unwritable("a value of type " + std::to_string(static_cast<std::uint32_t>(value.type)));
}

}  // namespace

MemoryRegistry ParseRegFile(std::string_view text, std::string_view fileName) {
  return Parser(fileName).Run(text);
}

std::string FormatRegFile(const MemoryRegistry& tree) {
  std::string out(kRegFileHeader);
  out += kLineEnd;
  out += kLineEnd;
  // Parents come before children, and keys without values still get a section.
  for (const auto& key : tree.AllKeys()) {
    out += SectionLine(key.path);
    out += kLineEnd;
    for (const auto& value : *key.values) {
      out += ValueLine(value);
      out += kLineEnd;
    }
    out += kLineEnd;
  }
  return out;
}

}  // namespace sumora::registry
