#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "interfaces/records/Vignette2.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class FrontPrintDateTime2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString DateOrderFormat READ DateOrderFormat WRITE SetDateOrderFormat)
    Q_PROPERTY(bool FrontPrint READ FrontPrint WRITE SetFrontPrint)
    Q_PROPERTY(Vignette2* ImgWithDate READ ImgWithDate WRITE SetImgWithDate)
    Q_PROPERTY(Vignette2* ImgWithDateTime READ ImgWithDateTime WRITE SetImgWithDateTime)
    Q_PROPERTY(Vignette2* ImgWithoutDate READ ImgWithoutDate WRITE SetImgWithoutDate)
public:
    Q_INVOKABLE explicit FrontPrintDateTime2(QObject* parent = nullptr);
    ~FrontPrintDateTime2() override;

    QString DateOrderFormat() const { return FDateOrderFormat; }
    void SetDateOrderFormat(const QString& value);
    bool DateOrderFormat_Specified() const { return FDateOrderFormat_Specified; }
    bool FrontPrint() const { return FFrontPrint; }
    void SetFrontPrint(bool value);
    bool FrontPrint_Specified() const { return FFrontPrint_Specified; }
    Vignette2* ImgWithDate() const { return FImgWithDate; }
    // Takes ownership of value and frees the object it replaces.
    void SetImgWithDate(Vignette2* value);
    bool ImgWithDate_Specified() const { return FImgWithDate_Specified; }
    Vignette2* ImgWithDateTime() const { return FImgWithDateTime; }
    // Takes ownership of value and frees the object it replaces.
    void SetImgWithDateTime(Vignette2* value);
    bool ImgWithDateTime_Specified() const { return FImgWithDateTime_Specified; }
    Vignette2* ImgWithoutDate() const { return FImgWithoutDate; }
    // Takes ownership of value and frees the object it replaces.
    void SetImgWithoutDate(Vignette2* value);
    bool ImgWithoutDate_Specified() const { return FImgWithoutDate_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString FDateOrderFormat{};
    bool FFrontPrint = false;
    Vignette2* FImgWithDate = nullptr;
    Vignette2* FImgWithDateTime = nullptr;
    Vignette2* FImgWithoutDate = nullptr;
    bool FDateOrderFormat_Specified = false;
    bool FFrontPrint_Specified = false;
    bool FImgWithDate_Specified = false;
    bool FImgWithDateTime_Specified = false;
    bool FImgWithoutDate_Specified = false;
};
