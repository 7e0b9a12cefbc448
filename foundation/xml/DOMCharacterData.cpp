/*
 * Builds the character and small node kinds and writes text and CDATA nodes as XML. The text of a
 * character node lives in fText and is reached through the document's pool, so fPool must be set
 * by the base constructor before a text is stored. Writing starts at writeOuterToXml: plain text
 * goes out escaped in one call, while a CDATA node may be spread over several sections.
 */
#include "foundation/xml/DOMCharacterData.h"

#include "foundation/xml/DOMNodePool.h"
#include "foundation/xml/DOMtools.h"
#include "foundation/xml/DomToXmlParser.h"

TvyxDOMCharacterData::TvyxDOMCharacterData(TvyxDOMDocument* ownerDoc, const QString& data)
    : TvyxDOMNode(ownerDoc, QString())
{
    // A null string leaves fText untouched; an empty but non-null one is stored.
    if (!data.isNull())
        fText.set(fPool, data);
}

QString TvyxDOMCharacterData::substringData(int offset, int count) const
{
    // mid clips the count at the end of the text, and an offset beyond the end gives a null
    // string.
    return data().mid(offset, count);
}

void TvyxDOMCharacterData::insertData(int, const QString&)
{
    raiseNotSupported(QStringLiteral("insertData"));
}

void TvyxDOMCharacterData::deleteData(int, int)
{
    raiseNotSupported(QStringLiteral("deleteData"));
}

void TvyxDOMCharacterData::replaceData(int, int, const QString&)
{
    raiseNotSupported(QStringLiteral("replaceData"));
}

TvyxNodeRef TvyxDOMText::splitText(int)
{
    raiseNotSupported(QStringLiteral("splitText"));
}

void TvyxDOMText::writeOuterToXml(IvyxDomToXmlOutput* out) const
{
    out->writeEscapedString(data());
}

void TvyxDOMCDATASection::writeOuterToXml(IvyxDomToXmlOutput* out) const
{
    // A section cannot hold "]]>" nor characters the reader refuses: the data
    // is cut there. "]]>" becomes "]]" closing one section and ">" opening the
    // next; a refused character goes between two sections as a character reference.
    const QStringView data(TvyxDOMCharacterData::data());
    qsizetype start = 0;
    bool open = false;
    auto openSection = [&] {
        if (!open) {
            out->writeString(u"<![CDATA[");
            open = true;
        }
    };
    auto closeSection = [&] {
        if (open) {
            out->writeString(u"]]>");
            open = false;
        }
    };
    // The characters from start up to i are still unwritten. Each branch writes them, closes its
    // section and moves start on. For "a]]>b" the cut comes at i = 3: "a]]" goes into the first
    // section and ">b" into the second.
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'>' && i >= 2 && data[i - 1] == u']' && data[i - 2] == u']') {
            openSection();
            out->writeString(data.mid(start, i - start));
            closeSection();
            // The ">" itself is not written yet; it becomes the first character of the next
            // section.
            start = i;
        } else if (!TvyxDOMtools::IsXmlChar(c) || c == u'\r') {
            // Without this test a refused character at the start of a run would be preceded by an
            // empty section.
            if (i > start) {
                openSection();
                out->writeString(data.mid(start, i - start));
            }
            closeSection();
            out->writeEscapedString(data.mid(i, 1));
            start = i + 1;
        }
    }
    // The branches above leave the section closed, so a last section is written even when nothing
    // remains; empty data gives "<![CDATA[]]>".
    if (start < data.size() || !open) {
        openSection();
        out->writeString(data.mid(start));
    }
    closeSection();
}

TvyxDOMDocumentFragment::TvyxDOMDocumentFragment(TvyxDOMDocument* ownerDoc) : TvyxDOMNodeComplex(ownerDoc, QString())
{
}

TvyxDOMEntityReference::TvyxDOMEntityReference(TvyxDOMDocument* ownerDoc, const QString& name)
    : TvyxDOMNode(ownerDoc, QString()), fNodeName(name)
{
}

TvyxDOMProcessingInstruction::TvyxDOMProcessingInstruction(TvyxDOMDocument* ownerDoc, const QString& target,
                                                           const QString& data)
    : TvyxDOMNode(ownerDoc, QString()), fTarget(target), fData(data)
{
}
