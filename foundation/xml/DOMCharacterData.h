#pragma once
// Character nodes (text, CDATA, comments) and the small node kinds
// (document fragment, entity reference, processing instruction).

#include "foundation/xml/DOMNode.h"

#include <QString>

class TvyxDOMCharacterData : public TvyxDOMNode {
public:
    TvyxDOMCharacterData(TvyxDOMDocument* ownerDoc, const QString& data);
    // The reader's path: an empty node of pool's document linked to parent
    // (which must take it as its child next).
    TvyxDOMCharacterData(TvyxNodePool* pool, TvyxDOMNodeBase* parent)
        : TvyxDOMNode(pool, TvyxNodePool::emptyName(), parent)
    {
    }

    QString get_nodeValue() const override { return data(); }
    void set_nodeValue(const QString& value) override { set_data(value); }

    QString get_data() const { return data(); }
    const QString& data() const { return fText.get(fPool); }
    void set_data(const QString& data) { fText.set(fPool, data); }
    int get_length() const { return int(data().size()); }
    void appendData(const QString& data)
    {
        if (!data.isEmpty())
            fText.edit(fPool) += data;
    }
    // The reader's path: the text as UTF-8 in a block of the document's pool
    // (allocateKept(n)), which the node then owns; made a string when first asked for.
    void setUtf8Data(const char* p, qsizetype) { fText.setUtf8(fPool, p); }
    QString substringData(int offset, int count) const;
    void insertData(int offset, const QString& data);
    void deleteData(int offset, int count);
    void replaceData(int offset, int count, const QString& data);

    ~TvyxDOMCharacterData() override { fText.clear(fPool); }

protected:
    TvyxKeptText fText;
};

class TvyxDOMText : public TvyxDOMCharacterData {
public:
    using TvyxDOMCharacterData::TvyxDOMCharacterData;
    QString get_nodeName() const override { return QStringLiteral("#Text"); }
    int get_nodeType() const override { return TEXT_NODE; }
    TvyxNodeRef splitText(int offset);
    // Writes the text escaped.
    virtual void writeOuterToXml(IvyxDomToXmlOutput* out) const;
};

class TvyxDOMCDATASection : public TvyxDOMText {
public:
    using TvyxDOMText::TvyxDOMText;
    QString get_nodeName() const override { return QStringLiteral("#CDATA"); }
    int get_nodeType() const override { return CDATA_SECTION_NODE; }
    // Writes "<![CDATA[" data "]]>"; data that a section cannot hold is split out.
    void writeOuterToXml(IvyxDomToXmlOutput* out) const override;
};

class TvyxDOMComment : public TvyxDOMCharacterData {
public:
    using TvyxDOMCharacterData::TvyxDOMCharacterData;
    QString get_nodeName() const override { return QStringLiteral("#Comment"); }
    int get_nodeType() const override { return COMMENT_NODE; }
};

class TvyxDOMDocumentFragment : public TvyxDOMNodeComplex {
public:
    explicit TvyxDOMDocumentFragment(TvyxDOMDocument* ownerDoc);
    QString get_nodeName() const override { return QStringLiteral("#Fragment"); }
    int get_nodeType() const override { return DOCUMENT_FRAGMENT_NODE; }
};

class TvyxDOMEntityReference : public TvyxDOMNode {
public:
    TvyxDOMEntityReference(TvyxDOMDocument* ownerDoc, const QString& name);
    QString get_nodeName() const override { return fNodeName; }
    int get_nodeType() const override { return ENTITY_REFERENCE_NODE; }

private:
    QString fNodeName;
};

class TvyxDOMProcessingInstruction : public TvyxDOMNode {
public:
    TvyxDOMProcessingInstruction(TvyxDOMDocument* ownerDoc, const QString& target, const QString& data);
    QString get_nodeName() const override { return fTarget; }
    int get_nodeType() const override { return PROCESSING_INSTRUCTION_NODE; }
    QString get_target() const { return fTarget; }
    QString get_data() const { return fData; }
    void set_data(const QString& data) { fData = data; }

private:
    QString fTarget;
    QString fData;
};
