#pragma once
// The document: at most one XML declaration and one document element, the
// parse error of the last load, and the entry points for loading and saving.

#include "foundation/xml/DOMNode.h"
#include "foundation/xml/DOMNodePool.h"
#include "foundation/xml/XmlParseTypes.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

// The document alone keeps a weak reference to itself (one per document).
class TvyxDOMDocument : public TvyxDOMNodeBase, public std::enable_shared_from_this<TvyxDOMDocument> {
public:
    // A new, empty document (no declaration, no document element).
    static TvyxDocumentRef Create(std::shared_ptr<TvyxDOMImplementation> impl = {});
    explicit TvyxDOMDocument(std::shared_ptr<TvyxDOMImplementation> impl);
    ~TvyxDOMDocument() override;

    QString get_nodeName() const override { return QString(); }
    int get_nodeType() const override { return DOCUMENT_NODE; }
    TvyxDocumentRef get_ownerDocument() const override;
    TvyxDOMDocument* ownerDocument() const override { return const_cast<TvyxDOMDocument*>(this); }
    TvyxNodeRef selfRef() const override;

    // Node creation: every node belongs to the document that made it.
    TvyxElementRef createElement(const QString& tagName);
    TvyxElementRef createElementNS(const QString& namespaceURI, const QString& qualifiedName);
    TvyxAttrRef createAttribute(const QString& name);
    TvyxAttrRef createAttributeNS(const QString& namespaceURI, const QString& qualifiedName);
    std::shared_ptr<TvyxDOMText> createTextNode(const QString& data);
    std::shared_ptr<TvyxDOMComment> createComment(const QString& data);
    std::shared_ptr<TvyxDOMCDATASection> createCDATASection(const QString& data);
    std::shared_ptr<TvyxDOMProcessingInstruction> createProcessingInstruction(const QString& target, const QString& data);
    std::shared_ptr<TvyxDOMEntityReference> createEntityReference(const QString& name);
    std::shared_ptr<TvyxDOMDocumentFragment> createDocumentFragment();
    std::shared_ptr<TvyxDOMxmlDclType> createXmlDclType(const QString& name);

    // The two slots.
    TvyxElementRef get_documentElement() const { return fDocumentElement; }
    void set_documentElement(const TvyxElementRef& element);
    std::shared_ptr<TvyxDOMxmlDclType> get_xmlDeclNode() const { return fXmlDeclNode; }
    void set_xmlDeclNode(const std::shared_ptr<TvyxDOMxmlDclType>& node);
    // The declaration, created with version "1.0" when missing.
    std::shared_ptr<TvyxDOMxmlDclType> get_xmlDeclNodeForced();

    std::shared_ptr<TvyxDOMNodeList> get_childNodes() const override;
    TvyxNodeRef get_firstChild() const override;
    TvyxNodeRef get_lastChild() const override;
    bool hasChildNodes() const override;
    TvyxNodeRef findNextChild(const TvyxDOMNodeBase* child) const override;
    TvyxNodeRef findPreviousChild(const TvyxDOMNodeBase* child) const override;
    TvyxNodeRef appendChild(const TvyxNodeRef& child) override;
    TvyxNodeRef removeChild(const TvyxNodeRef& child) override;

    // Declaration attributes (the declaration is created on demand).
    QString get_Encoding();
    QString get_Standalone();
    QString get_Version();
    void set_Encoding(const QString& value);
    void set_Standalone(const QString& value);
    void set_Version(const QString& value);

    // The whole document as text, declaration included.
    QString get_xml() const override;
    // Loading answers whether it succeeded; the details go to the parse-error fields.
    bool loadxml(const QString& text);
    bool loadFromStream(QIODevice* stream);
    // Loads encoded bytes as from a stream (BOM honoured, UTF-8 unless the parser encoding says otherwise).
    bool loadFromBytes(const QByteArray& bytes);
    // Writes the document as text into the stream (BOM, declaration, LF line ends).
    void saveToStream(QIODevice* stream) const;
    // The same as bytes.
    QByteArray saveToBytes() const;

    // The last parse error.
    const TvyxParseErrorInfo& parseError() const { return fParseError; }
    void setParseError(const TvyxParseErrorInfo& info) { fParseError = info; }
    int get_errorCode() const { return fParseError.errorCode; }
    QString get_url() const { return fParseError.url; }
    QString get_reason() const { return fParseError.reason; }
    QString get_srcText() const { return fParseError.srcText; }
    qint64 get_line() const { return fParseError.line; }
    qint64 get_linepos() const { return fParseError.linePos; }
    qint64 get_filepos() const { return fParseError.filePos; }

    bool get_async() const { return false; }
    void set_async(bool value);
    bool get_preserveWhiteSpace() const { return true; }
    void set_preserveWhiteSpace(bool) {}
    bool get_resolveExternals() const { return false; }
    void set_resolveExternals(bool value);
    bool get_validate() const { return false; }
    void set_validate(bool value);

    bool manageNamespaces() const { return fManageNamespaces; }
    void setManageNamespaces(bool on) { fManageNamespaces = on; }
    // Encoding name used by streams ("UTF-8" at creation).
    QString parserEncoding() const { return fParserEncoding; }
    void setParserEncoding(const QString& name) { fParserEncoding = name; }
    std::shared_ptr<TvyxDOMImplementation> implementation() const { return fWrapperDOMImpl; }

    // A node of this document in the document's own memory.
    template <class T, class... Args>
    std::shared_ptr<T> makeNode(Args&&... args)
    {
        if (!fPoolBound)
            bindPool();
        return std::allocate_shared<T>(TvyxPoolAllocator<T>(fPool), std::forward<Args>(args)...);
    }

    // The memory of this document's nodes (and of the texts the reader keeps).
    TvyxNodePool* nodePool() const { return fPool; }

    // Not supported.
    TvyxNodeRef get_doctype() const;
    TvyxElementRef getElementById(const QString& elementId) const;
    std::shared_ptr<TvyxDOMNodeList> getElementsByTagName(const QString& name) const;
    std::shared_ptr<TvyxDOMNodeList> getElementsByTagNameNS(const QString& namespaceURI, const QString& localName) const;
    TvyxNodeRef importNode(const TvyxNodeRef& node, bool deep);
    bool load(const QString& source);
    void save(const QString& destination);

private:
    std::shared_ptr<TvyxDOMImplementation> fWrapperDOMImpl;
    bool fManageNamespaces = true;
    TvyxElementRef fDocumentElement;
    TvyxParseErrorInfo fParseError;
    QString fParserEncoding = QStringLiteral("UTF-8");
    std::shared_ptr<TvyxDOMxmlDclType> fXmlDeclNode;
    TvyxNodePool* fPool;
    bool fPoolBound = false;

    // Tells the pool which document its nodes belong to, once the document is held.
    void bindPool();
    TvyxNodeRef refOfChild(const TvyxDOMNodeBase* child) const override;
    // A node the functions above made: it has no parent yet.
    template <class T>
    std::shared_ptr<T> made(std::shared_ptr<T> node)
    {
        node->fSelfSlot = fPool->keepSelf(std::weak_ptr<TvyxDOMNodeBase>(node));
        return node;
    }
};
