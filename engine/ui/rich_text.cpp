// The rich-text subset: tags to styled runs (see platform/ui_text.h).
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/ui_text.h"

namespace td {
namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char matters: tolower on a negative char, as UTF-8 bytes can be, is
    // undefined.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Unquote(const std::string& v) {
    // The length test keeps a lone quote character from matching itself as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so a two-byte letter
// such as é adds 1, not 2.
int CodepointCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts 3, 4, 6 or 8 digits without the leading '#'. On failure `out` is untouched; without
// alpha digits the colour is opaque.
bool ParseHexColor(const std::string& hex, Color& out) {
    std::vector<int> digits;
    for (char c : hex) {
        const int d = HexDigit(c);
        if (d < 0) return false;
        digits.push_back(d);
    }
    int r, g, b, a = 255;
    if (digits.size() == 3 || digits.size() == 4) {
        // Multiplying by 17 repeats the digit: 'f' becomes 15 * 17 = 255, the same as "ff", and
        // '8' becomes 136, the same as "88".
        r = digits[0] * 17;
        g = digits[1] * 17;
        b = digits[2] * 17;
        if (digits.size() == 4) a = digits[3] * 17;
    } else if (digits.size() == 6 || digits.size() == 8) {
        r = digits[0] * 16 + digits[1];
        g = digits[2] * 16 + digits[3];
        b = digits[4] * 16 + digits[5];
        if (digits.size() == 8) a = digits[6] * 16 + digits[7];
    } else {
        return false;
    }
    out = Color::FromBytes(r, g, b, a);
    return true;
}

struct NamedColor {
    const char* name;
    int r, g, b;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0, 255, 255},    {"black", 0, 0, 0},           {"blue", 0, 0, 255},
    {"brown", 165, 42, 42},   {"cyan", 0, 255, 255},        {"darkblue", 0, 0, 160},
    {"fuchsia", 255, 0, 255}, {"green", 0, 128, 0},         {"grey", 128, 128, 128},
    {"gray", 128, 128, 128},  {"lightblue", 173, 216, 230}, {"lime", 0, 255, 0},
    {"magenta", 255, 0, 255}, {"maroon", 128, 0, 0},        {"navy", 0, 0, 128},
    {"olive", 128, 128, 0},   {"orange", 255, 165, 0},      {"purple", 128, 0, 128},
    {"red", 255, 0, 0},       {"silver", 192, 192, 192},    {"teal", 0, 128, 128},
    {"white", 255, 255, 255}, {"yellow", 255, 255, 0},
};

// "N", "N%", "+N", "-N", "Npx", "Nem" against the element's base size; false when malformed.
bool ParseSize(const std::string& raw, float base, float& out) {
    std::string v = Lower(raw);
    if (v.empty()) return false;
    enum { Absolute, Percent, Em } unit = Absolute;
    // Each suffix is cut only when something remains before it, so v[0] and v.back() below are
    // valid.
    if (v.size() > 1 && v.back() == '%') {
        unit = Percent;
        v.pop_back();
    } else if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) {
        v.resize(v.size() - 2);
    } else if (v.size() > 2 && v.compare(v.size() - 2, 2, "em") == 0) {
        unit = Em;
        v.resize(v.size() - 2);
    }
    const bool relative = v[0] == '+' || v[0] == '-';
    // Requiring a final digit rejects "inf" and "nan", which strtof would accept, and also a bare
    // sign.
    if (!std::isdigit(static_cast<unsigned char>(v.back()))) return false;
    char* end = nullptr;
    const float n = std::strtof(v.c_str(), &end);
    // strtof stops at the first character it can't use, so "12a4" would otherwise pass as 12.
    if (end != v.c_str() + v.size()) return false;
    // A sign means "relative to base" only for plain and px values. With base 20, "+4" gives 24
    // and "150%" gives 30, but "+50%" gives 10, not 30. A negative result, such as "-25" giving
    // -5, is reported as malformed.
    if (unit == Percent) {
        out = base * n / 100.f;
    } else if (unit == Em) {
        out = base * n;
    } else {
        out = relative ? base + n : n;
    }
    return out >= 0.f;
}

// Turns text into runs in one pass. Plain characters gather in pending_, and each kind of tag
// keeps its own stack of open values. A tag that changes style flushes pending_ first, so the text
// before it keeps the old style: "ab<b>c</b>" gives "ab" at character 0 and a bold "c" at
// character 2. Because the stacks are separate, tags may overlap without being properly nested.
// Use a parser for one Run only, since the result is moved out at the end.
class Parser {
public:
    Parser(float baseSize, Color baseColor, FontStyle style)
        : baseSize_(baseSize),
          baseColor_(baseColor),
          baseBold_(style == FontStyle::Bold || style == FontStyle::BoldItalic),
          baseItalic_(style == FontStyle::Italic || style == FontStyle::BoldItalic) {}

    RichText Run(const std::string& text, bool rich) {
        size_t i = 0;
        while (i < text.size()) {
            if (rich && text[i] == '<') {
                const size_t close = text.find('>', i + 1);
                const size_t nextOpen = text.find('<', i + 1);
                // The '>' must come before any further '<', so in "a < b <i>" the first bracket is
                // plain text and <i> is still found. A bracket that doesn't form an accepted tag
                // is copied literally, and scanning resumes at the next character.
                if (close != std::string::npos && (nextOpen == std::string::npos || nextOpen > close) &&
                    ApplyTag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            Append(std::string(1, text[i]));
            ++i;
        }
        Flush();
        return std::move(out_);
    }

private:
    // True when `tag` (between the brackets) is a tag of the subset and has been applied.
    bool ApplyTag(const std::string& tag) {
        if (tag.empty()) return false;
        if (tag[0] == '/') {
            const std::string name = Lower(tag.substr(1));
            // Pop reports success even when nothing is open, so a stray closing tag vanishes from
            // the text instead of being shown.
            if (name == "b") return Pop(bold_);
            if (name == "i") return Pop(italic_);
            if (name == "size") return Pop(sizes_);
            if (name == "color") return Pop(colors_);
            if (name == "link") return Pop(links_);
            return false;
        }
        const size_t eq = tag.find('=');
        // Without '=' eq is npos, and substr then takes the whole tag as the name.
        const std::string name = Lower(tag.substr(0, eq));
        if (eq == std::string::npos) {
            if (name == "b") return Push(bold_, 1);
            if (name == "i") return Push(italic_, 1);
            if (name == "br") {
                Append("\n");
                return true;
            }
            return false;
        }
        const std::string value = Unquote(tag.substr(eq + 1));
        if (name == "size") {
            float size;
            return ParseSize(value, baseSize_, size) && Push(sizes_, size);
        }
        if (name == "color") {
            Color c;
            return ParseTagColor(value, c) && Push(colors_, c);
        }
        if (name == "link") {
            // The link is recorded even if no text follows; -1 marks that its first character
            // isn't known yet. The stack holds an index, which stays valid as the list grows. Text
            // still pending belongs to the enclosing link, because Push flushes before the new
            // index goes on the stack.
            out_.links.push_back({value, "", -1, 0});
            return Push(links_, static_cast<int>(out_.links.size()) - 1);
        }
        return false;
    }

    template <class T>
    bool Push(std::vector<T>& stack, T value) {
        Flush();
        stack.push_back(value);
        return true;
    }
    template <class T>
    bool Pop(std::vector<T>& stack) {
        if (!stack.empty()) {
            Flush();
            stack.pop_back();
        }
        return true;
    }

    // The innermost size, colour and link win. Bold and italic only add to the base style, so no
    // tag can switch off a bold base.
    TextRun Style() const {
        TextRun r;
        r.size = sizes_.empty() ? baseSize_ : sizes_.back();
        r.colorTagged = !colors_.empty();
        r.color = colors_.empty() ? baseColor_ : colors_.back();
        r.bold = baseBold_ || !bold_.empty();
        r.italic = baseItalic_ || !italic_.empty();
        r.link = links_.empty() ? -1 : links_.back();
        return r;
    }

    void Append(const std::string& s) { pending_ += s; }

    void Flush() {
        // With nothing gathered no run is made, so "<b></b>" leaves no trace.
        if (pending_.empty()) return;
        TextRun run = Style();
        run.text = std::move(pending_);
        // A moved-from string has unspecified contents, so it is cleared before more text is
        // appended.
        pending_.clear();
        run.characterCount = CodepointCount(run.text);
        // Positions count characters across the whole parsed text, not bytes, and tags take up no
        // positions.
        run.firstCharacter = characters_;
        characters_ += run.characterCount;
        if (run.link >= 0) {
            // With nested links the text goes to the innermost one only; the outer link's count
            // skips it.
            TextLink& link = out_.links[static_cast<size_t>(run.link)];
            if (link.firstCharacter < 0) link.firstCharacter = run.firstCharacter;
            link.text += run.text;
            link.characterCount += run.characterCount;
        }
        // Joins neighbours that a tag pair split without changing the style, as in "a<b></b>b", so
        // that the result has no needless runs.
        if (!out_.runs.empty() && out_.runs.back().SameStyle(run)) {
            out_.runs.back().text += run.text;
            out_.runs.back().characterCount += run.characterCount;
        } else {
            out_.runs.push_back(std::move(run));
        }
    }

    float baseSize_;
    Color baseColor_;
    bool baseBold_, baseItalic_;
    std::vector<int> bold_, italic_, links_;
    std::vector<float> sizes_;
    std::vector<Color> colors_;
    std::string pending_;
    int characters_ = 0;
    RichText out_;
};

}  // namespace

bool ParseTagColor(const std::string& value, Color& out) {
    if (value.empty()) return false;
    // Hex needs the '#'; anything else is looked up as a name, ignoring case, and an unknown name
    // fails so that its tag stays visible as text.
    if (value[0] == '#') return ParseHexColor(value.substr(1), out);
    const std::string name = Lower(value);
    for (const NamedColor& c : kNamedColors) {
        if (name == c.name) {
            out = Color::FromBytes(c.r, c.g, c.b);
            return true;
        }
    }
    return false;
}

RichText ParseRichText(const std::string& text, float baseSize, Color baseColor, FontStyle style, bool rich) {
    // With `rich` false no tag is examined, so the text comes back as a single run in the base
    // style, or no run if empty.
    RichText result = Parser(baseSize, baseColor, style).Run(text, rich);
    for (TextLink& link : result.links) {
        if (link.firstCharacter < 0) link.firstCharacter = 0;  // a link around nothing
    }
    return result;
}

std::string RichText::ParsedText() const {
    std::string s;
    for (const TextRun& r : runs) s += r.text;
    return s;
}

}  // namespace td
