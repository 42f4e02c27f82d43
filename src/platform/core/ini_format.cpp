#include "platform/core/ini_format.h"

#include <QDataStream>
#include <QStringList>
#include <QVariant>
#include <QtEndian>
#include <utility>

namespace mobrivex {

namespace {

const char UpperHex[] = "0123456789ABCDEF";
const char LowerHex[] = "0123456789abcdef";

// The control characters that have an escape of their own, as Qt writes them.
constexpr std::pair<char16_t, char> NamedEscapes[] = {
    {u'\a', 'a'}, {u'\b', 'b'}, {u'\f', 'f'}, {u'\n', 'n'},
    {u'\r', 'r'}, {u'\t', 't'}, {u'\v', 'v'},
};

char namedEscapeOf(char16_t unit) {
    for (const auto& [named, letter] : NamedEscapes) {
        if (unit == named)
            return letter;
    }
    return 0;
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

QStringView withoutBlanks(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front().unicode()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back().unicode()))
        text.chop(1);
    return text;
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

int octValue(char16_t c) {
    return c >= u'0' && c <= u'7' ? c - u'0' : -1;
}

void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Whether a line can be read: well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF) with no control character but the tab.
// Qt writes every control character as an escape, so damage is what puts one
// in a line.
bool isReadableLine(QByteArrayView line) {
    const auto* at = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = at + line.size();
    while (at < end) {
        const unsigned char c = *at++;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t')
                return false;
            continue;
        }
        int more = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1, code = c & 0x1F, least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, code = c & 0x0F, least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (end - at < more)
            return false;
        for (int i = 0; i < more; ++i, ++at) {
            if ((*at & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (*at & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

bool isPlainKeyCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'-' || c == u'.';
}

// A key as Qt writes it: "/" as "\", other characters outside letters,
// digits, "_", "-" and "." as %XX or, past U+00FF, %UXXXX for each UTF-16
// unit (so a character past U+FFFF is its two surrogates, as Qt reads it).
QByteArray encodeKey(QStringView key) {
    QByteArray out;
    out.reserve(key.size());
    for (QChar c : key) {
        const char16_t u = c.unicode();
        if (u == u'/') {
            out += '\\';
        } else if (isPlainKeyCharacter(u)) {
            out += char(u);
        } else if (u <= 0xFF) {
            out += '%';
            out += UpperHex[u >> 4];
            out += UpperHex[u & 15];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += UpperHex[(u >> shift) & 15];
        }
    }
    return out;
}

// A key as Qt reads it: "\" is "/", %XX and %UXXXX one UTF-16 unit each; a
// "%" that starts no escape stays itself.
QString decodeKey(QStringView key) {
    QString out;
    out.reserve(key.size());
    qsizetype i = 0;
    while (i < key.size()) {
        const QChar c = key[i];
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == key.size() - 1) {
            out += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        qsizetype digits = 2;
        if (key[first] == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort unit =
            first + digits <= key.size() ? key.sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(unit);
        i = first + digits;
    }
    return out;
}

// What the bytes after "=" stand for, read as Qt's INI reader reads them:
// escapes (named, \x hex and octal into one UTF-16 unit), quotes, and
// unquoted commas that make a list. whole is false where the value leaves a
// quote open or ends in a lone backslash: Qt's reader would read on into the
// next line, so such bytes are never written back as they are.
struct DecodedValue {
    QString text; // the text, or the last item of a list
    QStringList items;
    bool isList = false;
    bool whole = true;
};

class ValueDecoder {
public:
    explicit ValueDecoder(QStringView bytes) : s_(bytes) {}

    DecodedValue decode() {
        Step step = Step::SkipBlanks;
        while (step != Step::End) {
            switch (step) {
            case Step::SkipBlanks:
                while (i_ < s_.size() && isBlank(s_[i_].unicode()))
                    ++i_;
                step = Step::Plain;
                break;
            case Step::Plain:
                step = plain();
                break;
            case Step::Hex:
                step = number(16);
                break;
            case Step::Oct:
                step = number(8);
                break;
            case Step::End:
                break;
            }
        }
        if (out_.isList)
            out_.items.append(out_.text);
        out_.whole = out_.whole && !inQuotes_;
        return std::move(out_);
    }

private:
    enum class Step { SkipBlanks, Plain, Hex, Oct, End };

    void chopTrailingBlanks() {
        QString& text = out_.text;
        while (text.size() > chopLimit_ && isBlank(text.back().unicode()))
            text.chop(1);
    }

    Step plain() {
        QString& text = out_.text;
        // Blanks before an escape or a quote are part of the text.
        chopLimit_ = text.size();
        while (i_ < s_.size()) {
            const char16_t c = s_[i_].unicode();
            if (c == u'\\') {
                if (++i_ >= s_.size()) {
                    out_.whole = false;
                    return Step::End;
                }
                const char16_t e = s_[i_++].unicode();
                if (const char16_t named = namedEscape(e)) {
                    text += QChar(named);
                    return Step::Plain;
                }
                if (e == u'x') {
                    escaped_ = 0;
                    if (i_ >= s_.size())
                        return Step::End;
                    if (hexValue(s_[i_].unicode()) >= 0)
                        return Step::Hex;
                } else if (octValue(e) >= 0) {
                    escaped_ = char16_t(octValue(e));
                    return Step::Oct;
                } else if (QChar::isHighSurrogate(e) && i_ < s_.size() && s_[i_].isLowSurrogate()) {
                    ++i_; // an unknown escape skips its character, whole
                }
                chopLimit_ = text.size();
                continue;
            }
            if (c == u'"') {
                ++i_;
                quoted_ = true;
                inQuotes_ = !inQuotes_;
                if (!inQuotes_)
                    return Step::SkipBlanks;
                continue;
            }
            if (c == u',' && !inQuotes_) {
                if (!quoted_)
                    chopTrailingBlanks();
                out_.isList = true;
                out_.items.append(text);
                text.clear();
                quoted_ = false;
                ++i_;
                return Step::SkipBlanks;
            }
            qsizetype j = i_ + 1;
            while (j < s_.size() && s_[j] != u'\\' && s_[j] != u'"' && s_[j] != u',')
                ++j;
            text += s_.sliced(i_, j - i_);
            i_ = j;
        }
        if (!quoted_)
            chopTrailingBlanks();
        return Step::End;
    }

    // The digits of a \x or octal escape, as many as follow, into one unit.
    Step number(int base) {
        while (i_ < s_.size()) {
            const char16_t c = s_[i_].unicode();
            const int digit = base == 16 ? hexValue(c) : octValue(c);
            if (digit < 0) {
                out_.text += QChar(escaped_);
                return Step::Plain;
            }
            escaped_ = char16_t(escaped_ * base + digit);
            ++i_;
        }
        out_.text += QChar(escaped_);
        return Step::End;
    }

    static char16_t namedEscape(char16_t e) {
        for (const auto& [unit, letter] : NamedEscapes) {
            if (e == char16_t(letter))
                return unit;
        }
        return e == u'"' || e == u'?' || e == u'\'' || e == u'\\' ? e : 0;
    }

    QStringView s_;
    qsizetype i_ = 0;
    qsizetype chopLimit_ = 0;
    bool inQuotes_ = false;
    bool quoted_ = false; // the current item had a quote
    char16_t escaped_ = 0;
    DecodedValue out_;
};

// The number of blank-separated arguments of "@Rect(1 2 3 4)", as Qt counts them.
qsizetype argumentCount(QStringView text, qsizetype open) {
    return text.sliced(open + 1).count(u' ') + 1;
}

// Whether a value that Qt's QDataStream form holds is one whose reading
// costs no more than its bytes: numbers, characters, texts, byte arrays,
// dates, times and addresses. Lists and maps are left unread, since their
// counts would be believed before their items are read.
bool isPlainStreamedType(quint32 type, QDataStream::Version version) {
    if (version < QDataStream::Qt_5_0 && type >= 128)
        type -= 97; // the older numbering of the extra number types
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUrl:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

QString streamedText(QStringView payload, QDataStream::Version version) {
    const QByteArray bytes = payload.toLatin1();
    if (bytes.size() < 4 ||
        !isPlainStreamedType(qFromBigEndian<quint32>(bytes.constData()), version))
        return {};
    QDataStream stream(bytes);
    stream.setVersion(version);
    QVariant value;
    stream >> value;
    return value.toString();
}

// The text Qt's QSettings gives for a value read as this text: "@@" is a
// leading "@", and Qt's forms of other types ("@ByteArray(...)",
// "@Variant(...)", "@Rect(...)", "@Invalid()") are the text that value
// converts to (none for a rectangle).
QString textOf(const QString& value) {
    if (!value.startsWith(u'@'))
        return value;
    if (value.endsWith(u')')) {
        const QStringView s(value);
        if (s.startsWith(u"@ByteArray("))
            return QString::fromUtf8(s.sliced(11).chopped(1).toLatin1());
        if (s.startsWith(u"@String("))
            return s.sliced(8).chopped(1).toString();
        if (s.startsWith(u"@Variant("))
            return streamedText(s.sliced(9).chopped(1), QDataStream::Qt_4_0);
        if (s.startsWith(u"@DateTime("))
            return streamedText(s.sliced(10).chopped(1), QDataStream::Qt_5_6);
        if ((s.startsWith(u"@Rect(") && argumentCount(s, 5) == 4) ||
            (s.startsWith(u"@Size(") && argumentCount(s, 5) == 2) ||
            (s.startsWith(u"@Point(") && argumentCount(s, 6) == 2) || s == u"@Invalid()")
            return {};
    }
    if (value.startsWith(u"@@"))
        return value.sliced(1);
    return value;
}

QString textOf(const DecodedValue& value) {
    if (!value.isList)
        return textOf(value.text);
    QStringList items;
    for (const QString& item : value.items)
        items << textOf(item);
    return items.join(QStringLiteral(", "));
}

void appendHexEscape(QByteArray& out, char16_t unit) {
    out += "\\x";
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const int digit = (unit >> shift) & 15;
        if (digit != 0 || started || shift == 0) {
            out += LowerHex[digit];
            started = true;
        }
    }
}

QByteArray encodeValue(const QString& value) {
    // A leading "@" would start one of Qt's forms of other types.
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    QByteArray out;
    out.reserve(text.size() + 2);
    bool quoted = false;
    bool hexBefore = false; // a \x escape takes every hex digit that follows it
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        quoted = quoted || u == u';' || u == u',' || u == u'=';
        if (hexBefore && hexValue(u) >= 0) {
            appendHexEscape(out, u);
            continue;
        }
        hexBefore = false;
        if (const char letter = namedEscapeOf(u)) {
            out += '\\';
            out += letter;
        } else if (u == u'"' || u == u'\\') {
            out += '\\';
            out += char(u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            // The whole character: one UTF-16 unit at a time loses it.
            appendUtf8(out, QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (u < 0x20 || u == 0x7F || QChar::isSurrogate(u)) {
            // A lone surrogate has no UTF-8 form; its escape keeps it.
            appendHexEscape(out, u);
            hexBefore = true;
        } else {
            appendUtf8(out, u);
        }
    }
    if (quoted || out.startsWith(' ') || out.endsWith(' ')) {
        out.prepend('"');
        out.append('"');
    }
    return out;
}

// Reads the file's lines one by one.
class IniReader {
public:
    IniValues read(QByteArrayView bytes) {
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        qsizetype start = 0;
        while (start < bytes.size()) {
            qsizetype end = start;
            while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
                ++end;
            readLine(bytes.sliced(start, end - start));
            start = end + 1;
        }
        return std::move(values_);
    }

private:
    void readLine(QByteArrayView bytes) {
        qsizetype lead = 0;
        while (lead < bytes.size() && isBlank(uchar(bytes[lead])))
            ++lead;
        if (lead == bytes.size())
            return;
        if (!isReadableLine(bytes)) {
            // A section that cannot be read hides the group of what follows.
            if (bytes[lead] == '[')
                sectionKnown_ = false;
            return;
        }
        const QString line = QString::fromUtf8(bytes.sliced(lead));
        if (line.startsWith(u';'))
            return;
        // As Qt finds them: the first "=" and ";" outside quotes, a
        // backslash hiding the character after it; ";" ends the line.
        qsizetype equals = -1;
        qsizetype end = line.size();
        bool inQuotes = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'\\') {
                ++i;
            } else if (c == u'"') {
                inQuotes = !inQuotes;
            } else if (c == u'=' && !inQuotes && equals < 0) {
                equals = i;
            } else if (c == u';' && !inQuotes) {
                end = i;
                break;
            }
        }
        const QStringView logical = QStringView(line).first(end);
        if (logical.startsWith(u'[')) {
            readSection(logical);
            return;
        }
        if (!sectionKnown_ || equals < 0)
            return;
        // A key with an empty part ("a//b", "/a") is one Qt's reader keeps but
        // no key finds, and one the file cannot hold as it is.
        const QString key = section_ + decodeKey(withoutBlanks(logical.first(equals)));
        if (key.isEmpty() || key.startsWith(u'/') || key.endsWith(u'/') ||
            key.contains(QStringLiteral("//")))
            return;
        const QStringView encoded = logical.sliced(equals + 1);
        const DecodedValue decoded = ValueDecoder(encoded).decode();
        IniValue value{textOf(decoded), {}};
        value.encoded = decoded.whole ? encoded.toUtf8() : encodeValue(value.text);
        values_.insert(key, std::move(value));
    }

    // "[General]" in any case is the top level, and so is "[]" (whose keys
    // Qt's reader reads as "/key" and never finds); "[%General]" is a group
    // of that name.
    void readSection(QStringView line) {
        const qsizetype close = line.indexOf(u']');
        sectionKnown_ = close > 0;
        if (!sectionKnown_)
            return;
        const QStringView name = withoutBlanks(line.sliced(1, close - 1));
        if (name.isEmpty() || name.compare(u"general", Qt::CaseInsensitive) == 0)
            section_.clear();
        else if (name.compare(u"%general", Qt::CaseInsensitive) == 0)
            section_ = name.sliced(1).toString() + u'/';
        else
            section_ = decodeKey(name) + u'/';
    }

    IniValues values_;
    QString section_; // with its "/"; empty at the top level
    bool sectionKnown_ = true;
};

} // namespace

IniValues readIniText(QByteArrayView bytes) {
    return IniReader().read(bytes);
}

IniValue iniValue(const QString& text) {
    return {text, encodeValue(text)};
}

QByteArray iniText(const IniValues& values) {
    QMap<QString, QByteArray> sections;
    for (auto [key, value] : values.asKeyValueRange()) {
        const qsizetype slash = key.indexOf(u'/');
        const QString section = slash < 0 ? QString() : key.left(slash);
        QByteArray& lines = sections[section];
        lines += encodeKey(QStringView(key).sliced(slash + 1));
        lines += '=';
        lines += value.encoded;
        lines += '\n';
    }
    QByteArray text;
    for (auto [section, lines] : sections.asKeyValueRange()) {
        if (!text.isEmpty())
            text += '\n';
        if (section.isEmpty())
            text += "[General]\n";
        else if (section.compare(u"general", Qt::CaseInsensitive) == 0)
            text += "[%" + section.toLatin1() + "]\n";
        else
            text += '[' + encodeKey(section) + "]\n";
        text += lines;
    }
    return text;
}

} // namespace mobrivex
