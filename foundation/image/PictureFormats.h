#pragma once
// Which picture files the program lists and opens: a fixed allow-list of
// camera and common bitmap formats, kept to those the installed Qt image
// plugins can read. Vector and icon formats stay out (a picture list is no
// place for an SVG that can pull in other files).
//
// The lists are lower-case masks ("*.jpg"), sorted in ordinal order, as
// TFileTools::MatchExt and GetFiles expect.

#include <QStringList>

class TPictureFormats {
public:
    TPictureFormats() = delete;

    // The picture masks ("*.bmp", "*.gif", "*.jpeg", "*.jpg", "*.png", ...).
    static const QStringList& SupportedExtList();
    // The same with "*.mrk" (camera print-order files listed beside pictures).
    static const QStringList& SupportedAndMrkExtList();
};
