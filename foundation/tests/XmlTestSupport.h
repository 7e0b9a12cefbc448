/*
 * Loads XML text into a document and writes a tree as one line of text, so that a test can compare
 * whole trees as strings. dump goes from a document or an element into its children by calling
 * itself, and any other node ends the descent. parse hands back the document without looking at
 * how the load went.
 */
#pragma once
// Helpers of the XML tests: a compact text form of a tree, for comparisons.

#include "foundation/xml/DOMCharacterData.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"

#include <QString>

namespace xmltest {

// name[attr=value,...](child child ...); text as "..." and CDATA as <...>.
inline QString dump(const TvyxNodeRef& node)
{
    if (!node)
        return QStringLiteral("-");
    switch (node->get_nodeType()) {
    case TEXT_NODE:
        return u'"' + std::static_pointer_cast<TvyxDOMCharacterData>(node)->data() + u'"';
    case CDATA_SECTION_NODE:
        return u'<' + std::static_pointer_cast<TvyxDOMCharacterData>(node)->data() + u'>';
    case DOCUMENT_NODE: {
        auto doc = std::static_pointer_cast<TvyxDOMDocument>(node);
        QString s;
        if (doc->get_xmlDeclNode())
            s += dump(doc->get_xmlDeclNode()) + u' ';
        // A null root shows as "-", by the first check of this function.
        return s + dump(doc->get_documentElement());
    }
    default:
        break;
    }
    const TvyxElementRef element = toElement(node);
    // A node of another kind gives its name alone, so a change in its content does not show in a
    // comparison.
    if (!element)
        return node->get_nodeName();
    QString s = element->nodeName();
    if (element->attributeCount() > 0) {
        s += u'[';
        for (int i = 0; i < element->attributeCount(); ++i) {
            if (i)
                s += u',';
            s += element->attributeAt(i)->name() + u'=' + element->attributeAt(i)->value();
        }
        s += u']';
    }
    if (element->childCount() > 0) {
        s += u'(';
        for (int i = 0; i < element->childCount(); ++i) {
            if (i)
                s += u' ';
            s += dump(element->childAt(i));
        }
        s += u')';
    }
    return s;
}

inline TvyxDocumentRef parse(const QString& text)
{
    auto doc = TvyxDOMDocument::Create();
    doc->loadxml(text);
    return doc;
}

} // namespace xmltest
