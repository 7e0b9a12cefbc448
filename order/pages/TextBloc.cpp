/*
 * Sets up a new text block with a translated default wording and Arial.
 */
#include "order/pages/TextBloc.h"

#include "foundation/lang/LangTexts.h"

TTextBloc::TTextBloc(QObject* parent)
    : TXMLSerializable(parent)
    , fText(ltxtReplaceThisDefaultTextWithYours.Text())
    , fFontFamily(QStringLiteral("Arial"))
{
}

TTextBloc::~TTextBloc() = default;
