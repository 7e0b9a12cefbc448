#pragma once
// The frame layout of one shop template, kept in the template part of the
// catalogue cache. Its frames are stored as one compact text, info:
//   "<Id>|" then frames joined by "#", each
//   "PageNum;X;Y;Largeur;Hauteur;Background(1/0);AngleRot".

#include "foundation/lists/OwnerList.h"
#include "foundation/serializer/XMLSerializable.h"

#include <QString>

// One frame of a template; a plain object, stored only inside info.
class TemplateTervaloFrame {
public:
    double AngleRot = 0;
    bool Background = false;
    double Hauteur = 0;
    double Largeur = 0;
    qint32 PageNum = 0;
    double X = 0;
    double Y = 0;
};

class QDRtemplateTervaloFrameInfo : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(QString info READ info WRITE setInfo)
public:
    Q_INVOKABLE explicit QDRtemplateTervaloFrameInfo(QObject* parent = nullptr);
    ~QDRtemplateTervaloFrameInfo() override;

    qint32 Id() const { return fId; }
    void SetId(qint32 value) { fId = value; }
    TOwnerList<TemplateTervaloFrame>& Cadres() { return fCadres; }
    const TOwnerList<TemplateTervaloFrame>& Cadres() const { return fCadres; }

    QString info() const;
    // Replaces the frames with those of the text. A number that does not
    // parse raises; the frames read before it stay.
    void setInfo(const QString& value);

private:
    qint32 fId = 0;
    TOwnerList<TemplateTervaloFrame> fCadres{true};
};
