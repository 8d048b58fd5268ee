// A listing reaches its fixed point at the second save: load, save, load, save gives the same
// bytes from then on, in both flavours, even where the first save changes a value's meaning.
#include "ModelFixture.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ListingFixedPoint : public ::testing::Test {
protected:
    // Loads the file and saves it back over itself with the filter; the bytes written.
    QByteArray LoadAndSave(int filterIndex)
    {
        form = MakeForm();
        form->OpenDialog1.FileName = QFile::encodeName(path);
        form->LoadFile(nullptr);
        EXPECT_TRUE(ModelIsConsistent(*form));
        form->FHasFileName = true;
        form->SaveDialog1.FileName = QFile::encodeName(path);
        form->SaveDialog1.FilterIndex = filterIndex;
        form->FileSaveClick(nullptr);
        EXPECT_TRUE(form->FLastSaveSucceeded);
        return ReadAll(path);
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("model.b"));
    std::unique_ptr<TForm1> form;
};

}  // namespace

// Found by fuzzing: the float just above 0.00001 is written with seven digits as "1E-5", which
// reads back as the float nearest to 0.00001; that one lies below the threshold, so the next
// save writes 0. The listing is stable from the second save on.
TEST_F(ListingFixedPoint, AValueJustAboveTheZeroThresholdSettlesAtTheSecondSave)
{
    for (int filterIndex : {1, 2}) {
        SCOPED_TRACE(filterIndex);
        WriteFile(path, "DATA 3,0.0000100000010004,-46,100,1,0,0,0,1,0,1,,(0,1,2)\r\n");
        const QByteArray first = LoadAndSave(filterIndex);
        EXPECT_TRUE(first.contains("DATA 1E-5,-46,100\r\n")) << first.constData();
        const QByteArray second = LoadAndSave(filterIndex);
        EXPECT_TRUE(second.contains("DATA 0,-46,100\r\n")) << second.constData();
        EXPECT_EQ(LoadAndSave(filterIndex), second);
        EXPECT_EQ(LoadAndSave(filterIndex), second);
    }
}

TEST_F(ListingFixedPoint, ValuesAtTheClampAndTheRoundingSettleAtOnce)
{
    WriteFile(path, "DATA 4\r\nDATA 1024.0625,-5000,1023.99994\r\nDATA 0.000009999999,2,3\r\n"
                    "DATA 0.6666667,1.0000001e-4,-1024\r\nDATA 5,6,7\r\nDATA 2\r\nDATA ,(0,1,2)\r\nDATA ,(1,2,3,0)\r\n");
    const QByteArray first = LoadAndSave(1);
    EXPECT_TRUE(first.contains("DATA 1024,-1024,1024\r\nDATA 0,2,3\r\nDATA 0.6666667,0.0001,-1024\r\n"))
        << first.constData();
    EXPECT_EQ(LoadAndSave(1), first);
}
