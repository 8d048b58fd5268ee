// The main window: it holds the whole program state (model, view, pointer interaction, face
// creation, document) and the components, as one class, so every handler reads and writes the
// fields it needs directly. Its member functions live in the folder of their subsystem; the
// Operations part below names the file of each group.
//
// Index of this file (search for "[SECTION]"; a banner marked "continued" carries on a section
// whose fields are split up to keep their declaration order):
//   [SECTION] Model store ........ vertex and face arrays, counts, selection, one-level undo
//   [SECTION] View ............... orbit angles, rotation, projection results, zoom, frame
//   [SECTION] Pointer interaction  drag state machine
//   [SECTION] Face creation ...... FBuildingFace (the rest is module state, FaceCreation.h)
//   [SECTION] Document ........... file name state, dialogs
//   [SECTION] Components ......... tool bar, menus, drawing area
//   [SECTION] Operations ......... member functions, grouped by the file that defines them
#pragma once

#include "dialogs/Dialogs.h"
#include "raster/Geometry.h"
#include "drawing/TPaintBox.h"
#include "view/Turns.h"

#include <QByteArray>
#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>

class FramePacer;
class QAction;
class QActionGroup;
class QFrame;
class QMenu;
class QToolBar;
class QVBoxLayout;
class ListingScanVisitor;
class TClientArea;
struct TFrameProjection;

constexpr int MaxVertices = 1000;  // live vertices 0 <= i < FVertexCount <= MaxVertices
constexpr int MaxFaces = 1000;     // live faces 0 <= f < FFaceCount <= MaxFaces

enum TDragMode : std::uint8_t { dmNone = 0, dmBand, dmMove, dmWorldZoom, dmResize, dmRotate };
enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };


class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // ---------------------------------------------------------------- [SECTION] Model store
    float FVertexX[MaxVertices + 1] = {};          // world x of vertex i
    float FVertexY[MaxVertices + 1] = {};          // world y
    float FVertexZ[MaxVertices + 1] = {};          // world z
    std::int32_t FFaces[MaxFaces + 1][4] = {};     // corner vertex indices; triangle = (a, b, c, c)
    float FUndoVertexX[MaxVertices + 1] = {};      // undo snapshot of the vertex arrays
    float FUndoVertexY[MaxVertices + 1] = {};
    float FUndoVertexZ[MaxVertices + 1] = {};
    std::int32_t FUndoFaces[MaxFaces + 1][4] = {};
    std::uint8_t FVertexSelected[MaxVertices + 1] = {};  // positional: belongs to index i
    std::uint8_t FFaceSelected[MaxFaces + 1] = {};

    // ---------------------------------------------------------------- [SECTION] View
    float FPitch = 0.0f;             // radians, kept in [0, 2π] by the orbit
    float FYaw = 0.0f;
    std::int32_t FOriginX = 0;       // paint-box position of the world origin, set by Redraw
    std::int32_t FOriginY = 0;

    // ---------------------------------------------------------------- [SECTION] Pointer interaction
    bool FOrbiting = false;          // a right-button orbit is in progress
    bool FCaptured = false;          // the window holds the mouse for the orbit
    TDragMode FDragMode = dmNone;

    // ---------------------------------------------------------------- [SECTION] Model store (continued)
    std::int32_t FVertexCount = 0;
    std::int32_t FFaceCount = 0;
    std::int32_t FUndoVertexCount = 0;
    std::int32_t FUndoFaceCount = 0;

    // ---------------------------------------------------------------- [SECTION] View (continued)
    float FMatrix[9] = {};           // view rotation, row-major
    float FProjX = 0.0f;             // results of the last Project / Unproject
    float FProjY = 0.0f;
    float FProjZ = 0.0f;             // depth: larger is farther

    // ---------------------------------------------------------------- [SECTION] Document
    bool FHasFileName = false;       // Save may write straight to SaveDialog1.FileName
    bool FLastSaveSucceeded = false; // set by FileSaveClick: the last save wrote its file

    // ---------------------------------------------------------------- [SECTION] Pointer interaction (continued)
    std::int32_t FOrbitX = 0;        // pointer at the previous orbit step
    std::int32_t FOrbitY = 0;

    // ---------------------------------------------------------------- [SECTION] View (continued)
    bool FParallel = true;           // parallel projection; false: perspective
    float FScale = 1.0f;             // zoom, kept within [0.1, 40]

    // ---------------------------------------------------------------- [SECTION] Pointer interaction (continued)
    std::int32_t FLastX = 0;         // pointer at the previous press or move
    std::int32_t FLastY = 0;
    TRect FBand;                     // rubber band: (Left, Top) start, (Right, Bottom) pointer
    std::int32_t FDragVertex = -1;   // vertex grabbed by the move drag, -1 when none

    // ---------------------------------------------------------------- [SECTION] View (continued)
    std::int32_t FFrameHalf = 160;   // half edge of the reference frame, 0..176
    std::int32_t FPickRadius = 3;    // half size of the vertex pick window, pixels

    // ---------------------------------------------------------------- [SECTION] Face creation
    bool FBuildingFace = false;      // true exactly while a face has corners collected

    // ---------------------------------------------------------------- [SECTION] Components
    QFrame* Panel2 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;

    QAction* ToolButton17 = nullptr;  // append
    QAction* ToolButton10 = nullptr;  // open
    QAction* ToolButton5 = nullptr;   // save
    QAction* ToolButton6 = nullptr;   // separator
    QAction* ToolButton18 = nullptr;  // undo
    QAction* ToolButton19 = nullptr;  // separator
    QAction* ToolButton9 = nullptr;   // delete faces
    QAction* ToolButton15 = nullptr;  // separator
    QAction* ToolButton1 = nullptr;   // select tool
    QAction* ToolButton2 = nullptr;   // create face tool
    QAction* ToolButton16 = nullptr;  // resize tool
    QAction* ToolButton21 = nullptr;  // rotate tool
    QAction* ToolButton12 = nullptr;  // separator inside the tool group
    QAction* ToolButton11 = nullptr;  // world zoom tool
    QAction* ToolButton4 = nullptr;   // separator
    QAction* ToolButton3 = nullptr;   // front view
    QAction* ToolButton7 = nullptr;   // side view
    QAction* ToolButton8 = nullptr;   // top view
    QActionGroup* ToolGroup = nullptr;  // the five exclusive tools

    QMenu* FileMenu = nullptr;        // file menu; disabled while a face is being built
    QAction* FileNew = nullptr;       // new document
    QAction* FileOpen = nullptr;      // open a listing
    QAction* FileSave = nullptr;      // save (never disabled, unlike the Save button)
    QAction* FileSaveAs = nullptr;    // save under a new name
    QAction* N4 = nullptr;            // separator
    QAction* FileExit = nullptr;      // close the window
    QMenu* EditMenu = nullptr;        // edit menu; disabled while a face is being built
    QAction* EditUndo = nullptr;      // undo / redo, as the Undo button
    QAction* N5 = nullptr;            // separator
    QAction* SelectAll1 = nullptr;    // select every vertex and face
    QMenu* P1 = nullptr;              // process menu; stays enabled while a face is being built
    QAction* N1 = nullptr;            // turn every face's back towards the origin
    QMenu* Show1 = nullptr;           // view menu; disabled while a face is being built
    QAction* Option1 = nullptr;       // the options dialog (frame size)
    QMenu* HelpMenu = nullptr;        // help menu; disabled while a face is being built
    QAction* HelpContents = nullptr;  // open the help page
    QAction* N3 = nullptr;            // separator
    QAction* HelpAbout = nullptr;     // the about box

    // ================================================================ [SECTION] Operations
    // ---------------------------------------------------------------- Model store: model/ModelStore.cpp
    void SaveUndo();
    void SwapUndo();
    void ClearSelection();
    Vector3 FaceNormal(std::int32_t f) const;

    // ---------------------------------------------------------------- Model clean-up: model/ModelCleanup.cpp
    // Each may report where every entry went: new index of old entry i, or -1 when deleted.
    void NormalizeFaces(std::int32_t* newIndexOfFace = nullptr);
    void PurgeOrphanVertices(std::int32_t* newIndexOfVertex = nullptr);

    // ---------------------------------------------------------------- Face edit commands: model/FaceEditCommands.cpp
    void ToolButton9Click(QObject* Sender);   // delete selected faces
    void N1Click(QObject* Sender);            // turn every face's back towards the origin
    void FormDblClick(QObject* Sender);       // reverse the face under the pointer
    void SelectAll1Click(QObject* Sender);
    void ToolButton18Click(QObject* Sender);  // undo / redo

    // ---------------------------------------------------------------- Listing writer: listing/ListingWriter.cpp
    void FileSaveClick(QObject* Sender);
    // The listing of the current model, zeroing tiny coordinates in the model as it goes.
    QByteArray BuildListing(bool lineNumbered);

    // ---------------------------------------------------------------- Loading and appending: listing/ListingLoader.cpp
    void LoadFile(QObject* Sender);
    // LoadFile's work once the file's bytes are read; visitor, when given, hears of every value.
    void LoadListing(const QByteArray& bytes, QObject* Sender, ListingScanVisitor* visitor = nullptr);

    // ---------------------------------------------------------------- View transform: view/ViewTransform.cpp
    void SetRotation(float pitch, float yaw);
    // Both return false when the point has no image (perspective division by zero, or a result
    // out of float range); the results must then not be used.
    bool Project(float x, float y, float z);
    bool Unproject(float sx, float sy, float depth);
    void ToolButton3Click(QObject* Sender);  // front
    void ToolButton7Click(QObject* Sender);  // side
    void ToolButton8Click(QObject* Sender);  // top

    // ---------------------------------------------------------------- Picking: view/Picking.cpp
    std::int32_t PickVertex(std::int32_t x, std::int32_t y);
    std::int32_t PickFace(std::int32_t x, std::int32_t y);

    // ---------------------------------------------------------------- Renderer: view/PacedRedraw.cpp, view/Renderer.cpp
    // Sets the view at once; the frame follows at the screen's next refresh.
    void Redraw();
    // draw runs over the frame the last Redraw asked for, once it is drawn.
    void DrawOverFrame(std::function<void()> draw);
    void PaintBox1Paint(QObject* Sender);
    static void SortByDepth(std::int32_t* keys, std::int32_t* order, std::int32_t lo, std::int32_t hi);

    // ---------------------------------------------------------------- Pointer interaction: interaction/PointerInteraction.cpp
    // X, Y are client-area pixels.
    void FormMouseDown(QObject* Sender, TMouseButton Button, bool Shift, int X, int Y);
    void FormMouseMove(QObject* Sender, bool Shift, int X, int Y);
    void FormMouseUp(QObject* Sender, TMouseButton Button, bool Shift, int X, int Y);

    // ---------------------------------------------------------------- Face creation: interaction/FaceCreation.cpp
    // Hide the tool bar and disable the menus but the process menu while a face is being built,
    // and undo that.
    void DisableCommands();
    void EnableCommands();

    // ---------------------------------------------------------------- Document commands: app/DocumentCommands.cpp
    void FormCreate(QObject* Sender);
    // FormCreate's document start for a given first command-line argument (may be empty).
    void StartDocument(const TFileName& commandLineFile);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void FileNewClick(QObject* Sender);
    void FileOpenClick(QObject* Sender);
    void FileSaveAsClick(QObject* Sender);
    void FileExitClick(QObject* Sender);
    bool QuerySave();

    // ---------------------------------------------------------------- Dropped files: app/DropFiles.cpp
    void WMDropFiles(const QList<TFileName>& localPaths);

    // ---------------------------------------------------------------- New document: app/NewModel.cpp
    void NewModel();

    // ---------------------------------------------------------------- Options dialog: app/OptionsCommand.cpp
    void Option1Click(QObject* Sender);

    // ---------------------------------------------------------------- Help: app/HelpCommands.cpp
    void HelpContentsClick(QObject* Sender);
    void HelpAboutClick(QObject* Sender);

    // ---------------------------------------------------------------- Drawing area description: app/DrawingAreaDescription.cpp
    // What a screen reader says the drawing area shows: counts, selection and the tool down.
    QString DrawingAreaDescription() const;
    // Brings PaintBox1's accessible description up to date with the model, selection and tool.
    void DescribeDrawingArea();

    // ---------------------------------------------------------------- Main window: app/TForm1.cpp
    // The client area that receives the window's mouse events.
    TClientArea* ClientArea() const { return clientArea_; }
    // When the drawing area's frames are drawn.
    FramePacer& Frames() const { return *framePacer_; }

protected:
    void closeEvent(QCloseEvent* event) override;            // app/TForm1.cpp
    void dragEnterEvent(QDragEnterEvent* event) override;    // app/DropFiles.cpp
    void dropEvent(QDropEvent* event) override;              // app/DropFiles.cpp

private:
    // Construction and wiring of the components: app/TForm1.cpp
    void CreateComponents();
    void CreatePanel(QVBoxLayout* layout);
    void CreateToolBar();
    void CreateMenus();
    void CreateDialogs();
    void WireComponents();
    static void InstallDrawingAreaAccessibility();  // app/DrawingAreaDescription.cpp

    // The frame of the current state, drawn when the frame pacer says: view/Renderer.cpp
    void DrawFrame();
    // The view rotation from FPitch and FYaw, the origin at the drawing area's centre:
    // view/PacedRedraw.cpp
    void SetViewOfDrawingArea();
    // The view set and the frame projected, once for Redraw and the frame it asks for:
    // view/FrameProjection.cpp
    void ProjectFrame();

    TClientArea* clientArea_ = nullptr;
    FramePacer* framePacer_ = nullptr;  // owned by PaintBox1
    std::unique_ptr<TFrameProjection> frameProjection_;
};
