#pragma once
// The camera's print-order file ("MISC/AUTPRINT.MRK"): the pictures a
// customer marked for printing on the camera, one job per picture with its
// number of prints. The parser accepts the small part of the format that
// cameras write: [JOB] sections with "IMG SRC" and "PRT QTY".
//
// The file comes from a memory card, so nothing in it is trusted: a picture
// path may climb with ".." only as far as the card's top folder (the folder
// above the one that holds the file, or the medium's root of a virtual
// path), an absolute picture path is refused, quantities stay within
// 1..9999 and the number of jobs is bounded. A refused file yields no jobs
// and one error trace; it is never raised to the caller.
//
// fileName is either an operating-system path or a virtual path of the
// picture file system ("media-1234:/MISC/autprint.mrk"): the jobs' paths
// are of the same kind.

#include "foundation/core/AppException.h"

#include <QIODevice>
#include <QString>
#include <memory>
#include <vector>

QUINDRA_DECLARE_EXCEPTION(EAutoPrintMrk, EappBase)

class TAutoPrintMrkJob {
public:
    QString fAbsPath;
    int fQty = 0;
    bool isValid() const { return fQty > 0 && !fAbsPath.isEmpty(); }
};

class IAutoPrintMrk {
public:
    virtual ~IAutoPrintMrk() = default;
    virtual const std::vector<TAutoPrintMrkJob>& Jobs() const = 0;
    virtual bool GetUsed() const = 0;
    virtual void SetUsed(bool value) = 0;
    virtual QString FileName() const = 0;
};

class TAutoPrintMrk : public IAutoPrintMrk {
public:
    static constexpr int MaxQty = 9999;
    // More jobs than a card can hold pictures is no camera's file.
    static constexpr int MaxJobs = 100000;
    // Longer lines are no camera's either; the reader stops there.
    static constexpr int MaxLineLength = 4096;

    // Parses stream as the print-order file at fileName. mrk is the parsed
    // file, or nullptr after a failure (traced with its line number);
    // errorText, when given, receives the failure's message.
    static bool TryLoadCreate(const QString& fileName, QIODevice& stream, std::shared_ptr<IAutoPrintMrk>& mrk,
                              QString* errorText = nullptr);

    const std::vector<TAutoPrintMrkJob>& Jobs() const override { return fJobs; }
    bool GetUsed() const override { return fUsed; }
    void SetUsed(bool value) override { fUsed = value; }
    QString FileName() const override { return fFileName; }

    // The absolute path of a picture path written in the file (exposed for
    // tests); raises EAutoPrintMrk for a path that leaves the card.
    QString resolvePath(const QString& value) const;

private:
    void parseStart(const QString& fileName);
    void parseLine(QString line);
    void parseVariable(const QString& name, const QString& value);
    void jobClose();

    std::vector<TAutoPrintMrkJob> fJobs;
    int fParseLineNo = 0;
    std::unique_ptr<TAutoPrintMrkJob> fParseJob;
    QString fParseAbspath;
    // How many leading components of fParseAbspath ".." may never remove.
    int fParseRootDepth = 0;
    bool fUsed = false;
    QString fFileName;
};
