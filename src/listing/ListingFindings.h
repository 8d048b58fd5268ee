// The report the listing check builds: its lines, the findings counted by kind, the first few of
// each kind shown and the rest summed up, and the words of the listing quoted safely.
#pragma once

#include "listing/ListingCheck.h"
#include "listing/ListingLines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

enum class FindingKind : std::uint8_t {
    NoKeyword, Nul, Missing, NotNumber, Clamped, Fraction, CountRange, CountMismatch, WrongBlock,
    Datum, GroupEnd, Dropped, Collapsed, Removed, Unused, Unread,
};

class ListingFindings {
public:
    // A line that is no finding. line 0 names no line.
    void Info(int line, const QString& text);
    // Counts a finding of kind on line. Its text, made by text(), is kept only for the first few
    // of each kind, so a listing with thousands of findings formats only those.
    template <typename Text>
    void Finding(FindingKind kind, int line, Text&& text)
    {
        if (Count(kind))
            report_.lines << Located(line, text());
    }
    // Where the next line would go, and a line put there afterwards.
    qsizetype Mark() const { return report_.lines.size(); }
    void InsertInfo(qsizetype mark, int line, const QString& text);
    void Plain(const QString& text) { report_.lines << text; }
    // One line per kind with more findings than were shown.
    void SumUpHidden();
    // Closes with the number of findings, "clean" for none, and hands the report over.
    ListingCheckReport Close();

private:
    static constexpr int Kinds = static_cast<int>(FindingKind::Unread) + 1;
    static QString Located(int line, const QString& text);
    // Counts one finding of kind; true when it is among those shown.
    bool Count(FindingKind kind);

    ListingCheckReport report_;
    int counted_[Kinds] = {};
};

// A value or word of the listing as the explanation shows it: decoded as Shift-JIS, control
// characters escaped and cut to about 40 characters, so a listing cannot drive the terminal
// the explanation is printed on. Only the start of a long text is decoded.
QString Shown(QByteArrayView text);
// Shown, in double quotes.
QString Quoted(QByteArrayView text);

// Words for messages: "a count line" for a line's shape, a value with nine digits, "1 vertex" or
// "3 vertices", a corner list "(0,1,2)" of its first count corners.
const char* KindName(LineKind kind);
QString Number(float value);
QString Plural(std::int32_t n, const char* one, const char* many);
QString CornerList(const std::int32_t* c, int count);
