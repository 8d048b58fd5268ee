100 REM Reads a Quelmora listing into arrays with READ and prints what it read.
110 REM Runs in bwBASIC (Debian package bwbasic), the listing named by LISTING:
112 REM   LISTING=model.b bwbasic bwbasic.bas </dev/null
114 REM MERGE brings in the listing's DATA lines, plain or line-numbered; this
116 REM program's lines stay below 10000, where a line-numbered listing starts.
120 REM With LISTING empty, the DATA lines must follow the program in its file.
130 REM What it cannot do: at most 1000 vertices and 1000 faces; LISTING must be
135 REM set, even when empty (ENVIRON$ gives stray bytes for one that is not).
140 REM bwBASIC prints its banner before the text. Its FOR runs the body once even
145 REM when the end lies below the start, so an empty block is stepped over.
150 DIM VX(999), VY(999), VZ(999), FC(999, 3), FK(999)
160 L$ = ENVIRON$("LISTING")
170 IF L$ <> "" THEN MERGE L$
200 REM ---- vertices: the count, then x, y, z of each
210 READ N
220 IF N < 0 OR N > 1000 THEN PRINT "bad vertex count"; N : SYSTEM
225 IF N = 0 THEN 300
230 FOR I = 0 TO N - 1
240 READ VX(I), VY(I), VZ(I)
250 NEXT I
300 REM ---- faces: the count, then each corner list, written ,(a,b,c) or ,(a,b,c,d)
310 READ M
320 IF M < 0 OR M > 1000 THEN PRINT "bad face count"; M : SYSTEM
325 IF M = 0 THEN 400
330 FOR J = 0 TO M - 1
340 GOSUB 7000
350 NEXT J
400 REM ---- what was read
410 V = N : GOSUB 8000 : PRINT "vertices "; S$
415 IF N = 0 THEN 490
420 FOR I = 0 TO N - 1
430 V = I : GOSUB 8000 : P$ = "vertex " + S$ + ":"
440 V = VX(I) : GOSUB 8000 : P$ = P$ + " " + S$
450 V = VY(I) : GOSUB 8000 : P$ = P$ + " " + S$
460 V = VZ(I) : GOSUB 8000 : P$ = P$ + " " + S$
470 PRINT P$
480 NEXT I
490 V = M : GOSUB 8000 : PRINT "faces "; S$
495 IF M = 0 THEN 570
500 FOR J = 0 TO M - 1
510 V = J : GOSUB 8000 : P$ = "face " + S$ + ":"
520 FOR K = 0 TO FK(J) - 1
530 V = FC(J, K) : GOSUB 8000 : P$ = P$ + " " + S$
540 NEXT K
550 PRINT P$
560 NEXT J
570 SYSTEM
7000 REM ---- face J: an empty item, then "(a", "b", ... up to the item ending in ")"
7010 READ E$
7020 FK(J) = 0
7030 READ C$
7040 IF LEFT$(C$, 1) = "(" THEN C$ = MID$(C$, 2)
7050 Q = 0
7060 IF RIGHT$(C$, 1) = ")" THEN C$ = LEFT$(C$, LEN(C$) - 1) : Q = 1
7070 IF FK(J) < 4 THEN FC(J, FK(J)) = VAL(C$) : FK(J) = FK(J) + 1
7080 IF Q = 0 THEN 7030
7090 RETURN
8000 REM ---- S$ = V as the listing writes it: 7 significant digits, no spaces
8010 S$ = "0"
8020 IF V = 0 THEN RETURN
8030 G$ = ""
8040 A = V
8050 IF A < 0 THEN G$ = "-" : A = -A
8060 REM scale A into 1 <= A < 10, counting the powers of ten in E
8070 E = 0
8080 IF A >= 10 THEN A = A / 10 : E = E + 1 : GOTO 8080
8090 IF A < 1 THEN A = A * 10 : E = E - 1 : GOTO 8090
8100 D = INT(A * 1000000 + .5)
8110 IF D >= 10000000 THEN D = 1000000 : E = E + 1
8120 REM the seven digits without their leading space and trailing zeros
8130 T$ = STR$(D)
8140 IF LEFT$(T$, 1) = " " THEN T$ = MID$(T$, 2) : GOTO 8140
8150 IF LEN(T$) > 1 AND RIGHT$(T$, 1) = "0" THEN T$ = LEFT$(T$, LEN(T$) - 1) : GOTO 8150
8160 IF E < -4 OR E > 6 THEN 8230
8170 REM fixed notation
8180 IF E < 0 THEN S$ = G$ + "0." + LEFT$("000", -E - 1) + T$ : RETURN
8190 IF LEN(T$) <= E + 1 THEN S$ = G$ + T$ + LEFT$("000000", E + 1 - LEN(T$)) : RETURN
8200 S$ = G$ + LEFT$(T$, E + 1) + "." + MID$(T$, E + 2)
8210 RETURN
8220 REM scientific notation
8230 S$ = G$ + LEFT$(T$, 1)
8240 IF LEN(T$) > 1 THEN S$ = S$ + "." + MID$(T$, 2)
8250 X$ = STR$(E)
8260 IF LEFT$(X$, 1) = " " THEN X$ = MID$(X$, 2) : GOTO 8260
8270 S$ = S$ + "E" + X$
8280 RETURN
