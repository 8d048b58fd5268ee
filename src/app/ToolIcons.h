// The tool-bar images and the program icon, drawn as vector shapes at whatever size is asked
// for, so they stay crisp at 16 × 16 and on high-density screens.
#pragma once

#include <QIcon>

// Index of each image in the tool bar's image list, as the buttons refer to them.
enum TToolImage : int {
    tiSelect = 0,       // "選択ツール": an arrow pointer
    tiCreateFace = 1,   // "面作成": a quadrilateral being built corner by corner
    tiFront = 2,        // "前から見る": a cube with its front face lit
    tiSave = 3,         // "上書き保存": a floppy disk
    tiSide = 4,         // "横から見る": a cube with its side face lit
    tiTop = 5,          // "上から見る": a cube with its top face lit
    tiOpen = 6,         // "開く": an opening folder
    tiWorldZoom = 7,    // "ワールド拡大縮小": a magnifying glass
    tiDeleteFaces = 8,  // "面の削除": a face crossed out
    tiUndo = 9,         // "元に戻す": an arrow turning back
    tiAppend = 10,      // "追加読み込み": a folder with a plus
    tiResize = 11,      // "サイズ変更": a square with a diagonal double arrow
    tiRotate = 12,      // "回転": a circular arrow
    ToolImageCount = 13
};

// One image of the list; the disabled state is drawn greyed.
QIcon ToolImage(int index);

// The editor's own icon: a shaded polygon cube.
QIcon ProgramIcon();
