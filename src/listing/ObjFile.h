// Wavefront OBJ exchange: a model made in another program comes in, the editor's model goes out.
// Only geometry travels: `v` positions and `f` polygons; normals, texture coordinates, groups
// and materials are passed over on import and never written.
#pragma once

#include "files/FileName.h"

#include <QByteArray>
#include <QString>

class TForm1;

// Coordinates an OBJ file may hold. The listing scanner reads nothing beyond this magnitude, so a
// model imported with larger values could not be saved and read back as it is; such files are
// refused instead of being changed silently.
constexpr double ObjCoordinateLimit = 1024.0;

// Replaces the window's model with the OBJ text, as a new untitled document, then cleans it
// as a load does (NormalizeFaces, PurgeOrphanVertices). Faces of three corners become triangles
// (a, b, c, c), of four quads, of more a fan of triangles around their first corner.
// Lines end with LF, CR LF or CR; a leading UTF-8 byte-order mark is skipped.
// Refused, with the model untouched and error set to "NAME:LINE: what", for: more than
// MaxVertices `v` lines or MaxFaces faces (counted after fans), a face index of 0 or beyond the
// vertices defined so far, a face of fewer than three corners, a vertex of fewer than three or
// more than six values, a malformed, non-finite or overlong (254 characters) number, a coordinate beyond
// ObjCoordinateLimit, or a statement whose keyword is not a word (text that is not OBJ). LINE is
// the first line of a statement continued with backslashes. Words quoted from the text are
// escaped and cut as PrintableText does. name is what the message calls the text.
bool ImportObjText(TForm1& form, const QByteArray& text, const QString& name, QString& error);

// Reads the file and imports it as ImportObjText does; a file that cannot be read, or is larger
// than a listing may be, is refused too ("NAME: cannot be read").
bool ImportObjFile(TForm1& form, const TFileName& path, QString& error);

// The OBJ text of the window's model: a comment header, one `v` per vertex with each coordinate
// as the shortest text that reads back to the same float32 (so export, import, export gives the
// same bytes), one `f` per face with three one-based indices for a triangle, four for a quad.
// Lines end with LF. The model is not changed.
QByteArray BuildObj(const TForm1& form);

// Writes BuildObj to path atomically: the previous file stays as it was if anything fails.
// On failure error is "PATH: cannot be written".
bool ExportObjFile(const TForm1& form, const TFileName& path, QString& error);
