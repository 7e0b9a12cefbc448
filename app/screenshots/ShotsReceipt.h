#pragma once
// The order receipt's shots: "receipt-paper.png", "receipt-recap.png" and
// "receipt-barcode.png".

#include <QDir>

bool shootReceipt(const QDir& outDir);
