/*
 * Cuts an incoming byte stream into whole XML pieces with a state machine that steps each byte
 * once over a growing buffer. It tracks tags, quotes, comments, CDATA, instructions and element
 * depth, and emits a piece when a top-level element closes. Buffer positions mark what is still
 * needed; heldFrom takes the earliest of them, and compact drops everything before it and shifts
 * the positions to match. A stream header is held and goes out with the next complete element.
 */
#include "StanzaSplitter.h"

namespace {

constexpr qsizetype LongestName = 64;
constexpr QByteArrayView CommentOpen = "--";
constexpr QByteArrayView CDataOpen = "[CDATA[";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

StanzaSplitter::StanzaSplitter(qsizetype limit)
    : m_limit(limit)
{}

void StanzaSplitter::reset()
{
    // *this is rebuilt with the same limit, and the overflow count is carried across so that it
    // survives the reset.
    const int overflows = m_overflows;
    *this = StanzaSplitter(m_limit);
    m_overflows = overflows;
}

QList<QByteArray> StanzaSplitter::feed(QByteArrayView bytes)
{
    QList<QByteArray> out;
    m_buffer.append(bytes);
    while (m_scanned < m_buffer.size()) {
        // the limit holds however the bytes arrive: checked as they are scanned, not per read,
        // before a byte that would make what is held longer than the limit
        const qsizetype held = heldFrom();
        // With a limit of 4 and a piece starting at 0, scanning the byte at 4 trips this check, so
        // at most 4 bytes are held. m_scanned is not advanced here, so after overflow the same
        // byte is scanned again in the Text state.
        if (held >= 0 && m_scanned - held >= m_limit) {
            overflow();
            continue;
        }
        step(m_scanned, out);
        ++m_scanned;
    }
    compact();
    return out;
}

void StanzaSplitter::enter(State state)
{
    m_state = state;
    // Clearing the remembered bytes means the characters that opened a comment cannot close it: in
    // "<!-->" the '>' sees no "--" before it, and the comment stays open.
    m_prev1 = m_prev2 = 0;
    m_entered = true;
}

qsizetype StanzaSplitter::heldFrom() const
{
    qsizetype held = -1;
    for (const qsizetype index : {m_pieceStart, m_greetingStart, m_declStart,
                                  m_state == State::Text ? -1 : m_markupStart}) {
        if (index >= 0 && (held < 0 || index < held))
            held = index;
    }
    return held;
}

void StanzaSplitter::overflow()
{
    // a piece this long is garbage or hostile: drop what is held and go on from this byte
    const QByteArray rest = m_buffer.mid(m_scanned);
    reset();
    ++m_overflows;
    m_buffer = rest;
}

void StanzaSplitter::step(qsizetype at, QList<QByteArray> &out)
{
    const char c = m_buffer.at(at);
    switch (m_state) {
    case State::Text:
        if (c == '<') {
            m_markupStart = at;
            enter(State::Open);
        }
        break;
    case State::Open:
        stepOpen(c);
        break;
    case State::Bang:
        stepBang(c);
        break;
    case State::Name:
        if (isSpace(c) || c == '>' || c == '/') {
            m_state = State::Tag;
            stepTag(at, c, out);
        } else if (m_name.size() < LongestName) {
            m_name.append(c);
        }
        break;
    case State::Tag:
        stepTag(at, c, out);
        break;
    case State::Quote:
        if (c == m_quote)
            m_state = State::Tag;
        break;
    case State::Comment:
        if (c == '>' && m_prev1 == '-' && m_prev2 == '-')
            enter(State::Text);
        break;
    case State::CData:
        if (c == '>' && m_prev1 == ']' && m_prev2 == ']')
            enter(State::Text);
        break;
    case State::Pi:
        stepPi(c);
        break;
    case State::Decl:
        if (c == '>')
            enter(State::Text);
        break;
    }
    // the characters that open a comment or section never count towards its end
    if (!m_entered) {
        m_prev2 = m_prev1;
        m_prev1 = c;
    }
    m_entered = false;
}

void StanzaSplitter::stepOpen(char c)
{
    m_name.clear();
    m_selfClosing = false;
    if (c == '?') {
        enter(State::Pi);
    } else if (c == '!') {
        enter(State::Bang);
    } else if (c == '/') {
        m_endTag = true;
        m_state = State::Name;
    } else {
        m_endTag = false;
        m_name.append(c);
        m_state = State::Name;
        if (m_depth == 0 && m_pieceStart < 0)
            m_pieceStart = m_markupStart;
    }
}

void StanzaSplitter::stepBang(char c)
{
    m_name.append(c);
    // m_name holds what follows "<!". Once it stops being a prefix of either opener, "<!>" returns
    // to text, and anything else, such as a DOCTYPE, waits in Decl for the first '>'.
    if (m_name == CommentOpen)
        enter(State::Comment);
    else if (m_name == CDataOpen)
        enter(State::CData);
    else if (!CommentOpen.startsWith(m_name) && !CDataOpen.startsWith(m_name))
        m_state = c == '>' ? State::Text : State::Decl;
}

void StanzaSplitter::stepTag(qsizetype at, char c, QList<QByteArray> &out)
{
    // Quoted values are skipped whole, so a '>' or '/' inside them ends nothing. Only a '/' right
    // before the '>', blanks aside, marks a self-closing tag: "<a/ >" is self-closing, but "<a
    // x='/'>" is not.
    if (c == '"' || c == '\'') {
        m_quote = c;
        m_state = State::Quote;
        m_selfClosing = false;
    } else if (c == '>') {
        tagEnd(at, out);
    } else if (c == '/') {
        m_selfClosing = true;
    } else if (!isSpace(c)) {
        m_selfClosing = false;
    }
}

void StanzaSplitter::stepPi(char c)
{
    if (m_name.size() < LongestName)
        m_name.append(c);
    // The '?' after '<' was never recorded, so "<?>" does not end the instruction; only a later
    // "?>" does.
    if (c == '>' && m_prev1 == '?') {
        if (m_depth == 0 && m_pieceStart < 0 && m_name.startsWith("xml"))
            m_declStart = m_markupStart; // may open the server's greeting
        enter(State::Text);
    }
}

bool StanzaSplitter::isStreamTag() const
{
    return m_name == "stream:stream" || m_name == "stream";
}

void StanzaSplitter::tagEnd(qsizetype at, QList<QByteArray> &out)
{
    enter(State::Text);
    if (m_endTag)
        endTagEnd(at, out);
    else
        startTagEnd(at, out);
}

void StanzaSplitter::startTagEnd(qsizetype at, QList<QByteArray> &out)
{
    if (isStreamTag() && !m_selfClosing) {
        // a stream header, the first or the restart after authentication: start afresh
        m_greetingStart = m_declStart >= 0 ? m_declStart : m_markupStart;
        m_depth = 0;
        m_pieceStart = -1;
        m_declStart = -1;
        return;
    }
    m_declStart = -1;
    if (!m_selfClosing)
        ++m_depth;
    else if (m_depth == 0)
        emitPiece(m_pieceStart, at + 1, out);
}

void StanzaSplitter::endTagEnd(qsizetype at, QList<QByteArray> &out)
{
    if (m_depth == 0) {
        // the stream's own end is passed on alone; any other stray end tag is dropped
        if (isStreamTag())
            emitPiece(m_markupStart, at + 1, out);
        m_pieceStart = -1;
        return;
    }
    // For "<a><b/></a>" the piece starts at 0 and the depth goes to 1 at the first '>'. The
    // self-closing b leaves the depth unchanged, and "</a>", ending at 10, brings it back to 0 and
    // emits bytes 0 to 10.
    if (--m_depth == 0)
        emitPiece(m_pieceStart, at + 1, out);
}

void StanzaSplitter::emitPiece(qsizetype start, qsizetype end, QList<QByteArray> &out)
{
    if (m_greetingStart >= 0)
        start = m_greetingStart; // the greeting goes out with the first element after it
    if (start >= 0)
        out.append(m_buffer.mid(start, end - start));
    m_greetingStart = -1;
    m_pieceStart = -1;
}

void StanzaSplitter::compact()
{
    const qsizetype held = heldFrom();
    const qsizetype keep = held >= 0 ? held : m_buffer.size();
    m_buffer.remove(0, keep);
    shiftIndexes(keep);
}

void StanzaSplitter::shiftIndexes(qsizetype by)
{
    m_scanned -= by;
    for (qsizetype *index : {&m_markupStart, &m_pieceStart, &m_declStart, &m_greetingStart}) {
        if (*index >= 0)
            *index -= by;
    }
}
