#pragma once
// The file settings of one serializer: encoding, standalone flag, float and
// date text forms and the name of the root wrapper element.

#include <QString>

enum class TxsStandaloneType { No, Yes };

class TxsXMLSettings {
public:
    QString Encoding() const { return fEncoding; }
    // Trimmed; an empty name means "UTF-8".
    void SetEncoding(const QString& value)
    {
        fEncoding = value.trimmed();
        if (fEncoding.isEmpty())
            fEncoding = QStringLiteral("UTF-8");
    }
    TxsStandaloneType Standalone() const { return fStandalone; }
    void SetStandalone(TxsStandaloneType value) { fStandalone = value; }
    // XML-schema text forms for floats and dates ("." separator whatever the locale).
    bool XSNormalization() const { return fXSNormalization; }
    void SetXSNormalization(bool value) { fXSNormalization = value; }
    // Kept for the stored settings; the output is the same either way.
    bool WellFormated() const { return fWellFormated; }
    void SetWellFormated(bool value) { fWellFormated = value; }
    // Name of the root wrapper element; empty: no wrapper.
    QString XMLRootId() const { return fXMLRootId; }
    void SetXMLRootId(const QString& value) { fXMLRootId = value; }

private:
    QString fEncoding = QStringLiteral("UTF-8");
    TxsStandaloneType fStandalone = TxsStandaloneType::No;
    bool fXSNormalization = true;
    bool fWellFormated = true;
    QString fXMLRootId = QStringLiteral("XmlSerializerV1_0");
};
