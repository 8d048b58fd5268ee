// Listings the tests share: the one-triangle model (0, 0, 0), (1, 0, 0), (0, 1, 0) with the face
// (0, 1, 2, 2), byte for byte as Save writes it in each flavour.
#pragma once

#include <QByteArray>

inline const QByteArray Triangle =
    "'QMR1\r\nDATA 3\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n";
inline const QByteArray TriangleNumbered =
    "'QMR1\r\n10000 REM  ----------\r\n10001 DATA 3\r\n10002 DATA 0,0,0\r\n10003 DATA 1,0,0\r\n"
    "10004 DATA 0,1,0\r\n20000 REM ----------\r\n20001 DATA 1\r\n20002 DATA ,(0,1,2)\r\n";
