// Terminal-safe text: escapes for control bytes and invalid UTF-8, and a length cut.
#include "dialogs/PrintableText.h"

#include <QList>

namespace {

// Length of the valid UTF-8 sequence starting at bytes[i], or 0 when it is not one (overlong
// forms, surrogates and values past U+10FFFF included).
qsizetype Utf8SequenceLength(QByteArrayView bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    return length;
}

char32_t DecodeUtf8(QByteArrayView bytes, qsizetype i, qsizetype length)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[i + k]); };
    constexpr unsigned char LeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t character = at(0) & LeadBits[length];
    for (qsizetype k = 1; k < length; ++k)
        character = (character << 6) | (at(k) & 0x3F);
    return character;
}

void AppendEscape(QByteArray& out, unsigned char byte)
{
    constexpr char Hex[] = "0123456789abcdef";
    out += "\\x";
    out += Hex[byte >> 4];
    out += Hex[byte & 0xF];
}

}  // namespace

bool IsHiddenCharacter(char32_t character)
{
    // U+0080 to U+009F, the second set of terminal controls (CSI among them), steer a terminal as
    // ESC does.
    if (character < 0x20 || (character >= 0x7F && character <= 0x9F))
        return character != '\t';
    switch (QChar::category(character)) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QByteArray PrintableText(QByteArrayView bytes, qsizetype limit)
{
    QByteArray out;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        if (characters == limit) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
                AppendEscape(out, byte);
            else
                out += static_cast<char>(byte);
            ++i;
        } else if (const qsizetype length = Utf8SequenceLength(bytes, i);
                   length && !IsHiddenCharacter(DecodeUtf8(bytes, i, length))) {
            out.append(bytes.data() + i, length);
            i += length;
        } else {
            // A hidden character's continuation bytes, alone, are no UTF-8 and are escaped
            // one by one in turn, each counted against the limit.
            AppendEscape(out, byte);
            ++i;
        }
        ++characters;
    }
    return out;
}

QString VisibleText(const QString& text)
{
    QString out;
    for (const char32_t character : text.toUcs4()) {
        if (character == '\t' || IsHiddenCharacter(character))
            out += character < 0x100 ? QStringLiteral("\\x%1").arg(uint(character), 2, 16, QLatin1Char('0'))
                                     : QStringLiteral("\\u{%1}").arg(uint(character), 4, 16, QLatin1Char('0'));
        else
            out += QString::fromUcs4(&character, 1);
    }
    return out;
}
