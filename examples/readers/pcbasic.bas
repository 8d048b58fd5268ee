10 REM Reads a Quelmora listing as a text file into arrays and prints what it read.
20 REM Runs in PC-BASIC (Debian package python3-pcbasic), a GW-BASIC, the listing
30 REM named by LISTING, a path below the folder PC-BASIC is started in:
40 REM   LISTING=model.b pcbasic /path/to/pcbasic.bas -n -q -o=/dev/stdout </dev/null
50 REM What it cannot do: GW-BASIC cannot load a listing as a program (the tag line
60 REM has no line number, a plain listing has none at all), so the program reads it
70 REM with LINE INPUT and takes the items after "DATA " apart itself: either
80 REM flavour, one DATA line for each vertex and face, as the editor saves it.
85 REM A path above the folder PC-BASIC started in cannot be opened.
90 REM At most 1000 vertices and 1000 faces, which fit in GW-BASIC's 64 KB as
100 REM the listing itself stays in its file; a full one takes most of a minute.
110 REM Coordinates are read in double precision ("D" in place of "E"), since a
112 REM single-precision VAL is at times one float step off. Lines end in CR LF.
120 DEFINT A-Z
130 DIM VX#(999), VY#(999), VZ#(999), FC(999, 3), FK(999), P#(40)
140 ON ERROR GOTO 9000
150 L$ = ENVIRON$("LISTING")
160 IF L$ = "" THEN PRINT "LISTING is not set" : SYSTEM
170 OPEN L$ FOR INPUT AS #1
185 REM P#(E + 20) = 10 ^ E, for scaling a coordinate to its seven digits
190 P#(20) = 1 : FOR K = 1 TO 20 : P#(20 + K) = P#(19 + K) * 10 : P#(20 - K) = P#(21 - K) / 10 : NEXT K
195 REM An item as a double: "1.5E-5" read as "1.5D-5", "2.5" as "2.5D"
196 DEF FNX#(T$) = VAL(LEFT$(T$, INSTR(T$ + "E", "E") - 1) + "D" + MID$(T$, INSTR(T$ + "E", "E") + 1))
200 REM ---- vertices: the count, then a line "x,y,z" for each
210 GOSUB 6010 : N = VAL(W$)
220 IF N < 0 OR N > 1000 THEN PRINT "bad vertex count"; N : SYSTEM
230 FOR I = 0 TO N - 1
240 GOSUB 6010 : Q = INSTR(W$, ",") : R = INSTR(Q + 1, W$, ",")
250 VX#(I) = FNX#(LEFT$(W$, Q - 1)) : VY#(I) = FNX#(MID$(W$, Q + 1, R - Q - 1)) : VZ#(I) = FNX#(MID$(W$, R + 1))
260 NEXT I
300 REM ---- faces: the count, then a line ",(a,b,c)" or ",(a,b,c,d)" for each;
305 REM VAL reads a corner up to the comma or the parenthesis after it
310 GOSUB 6010 : M = VAL(W$)
320 IF M < 0 OR M > 1000 THEN PRINT "bad face count"; M : SYSTEM
330 FOR J = 0 TO M - 1
340 GOSUB 6010 : W$ = MID$(W$, 3) : K = 0
360 FC(J, K) = VAL(W$) : K = K + 1 : Q = INSTR(W$, ",") : W$ = MID$(W$, Q + 1) : IF Q > 0 AND K < 4 THEN 360
370 FK(J) = K
380 NEXT J
390 CLOSE #1
400 REM ---- what was read
410 PRINT "vertices"; STR$(N)
420 FOR I = 0 TO N - 1
430 V# = VX#(I) : GOSUB 8010 : P$ = "vertex" + STR$(I) + ": " + S$
440 V# = VY#(I) : GOSUB 8010 : P$ = P$ + " " + S$
450 V# = VZ#(I) : GOSUB 8010 : PRINT P$; " "; S$
460 NEXT I
470 PRINT "faces"; STR$(M)
480 REM STR$ of a corner starts with its sign space, which parts the corners
490 FOR J = 0 TO M - 1
500 P$ = "face" + STR$(J) + ":"
510 FOR K = 0 TO FK(J) - 1 : P$ = P$ + STR$(FC(J, K)) : NEXT K
520 PRINT P$
530 NEXT J
540 SYSTEM
5900 REM PC-BASIC spends a while on every statement it runs, REM lines too, so
5910 REM the routines below are called past their REM lines.
6000 REM ---- W$ = the text after "DATA " on the next line that has one; the tag
6005 REM line and the REM lines of a line-numbered listing have none
6010 IF EOF(1) THEN PRINT "the listing ends early" : SYSTEM
6020 LINE INPUT #1, W$ : Q = INSTR(W$, "DATA ") : IF Q = 0 THEN 6010
6030 W$ = MID$(W$, Q + 5) : RETURN
8000 REM ---- S$ = V# as the listing writes it: 7 significant digits, no spaces.
8001 REM E = the decimal exponent, 1 <= ABS(V#) / 10 ^ E < 10 (LOG may put it one
8002 REM off), D# = the seven digits, T$ = them without trailing zeros, G$ = the
8003 REM sign; then fixed notation for E from -4 to 6, scientific outside.
8010 IF V# = 0 THEN S$ = "0" : RETURN
8020 A# = ABS(V#) : E = INT(LOG(A#) * .4342945) : IF A# < P#(E + 20) THEN E = E - 1
8030 IF A# >= P#(E + 21) THEN E = E + 1
8040 D# = INT(A# * P#(26 - E) + .5#) : IF D# >= 10000000# THEN D# = 1000000# : E = E + 1
8050 T$ = MID$(STR$(D#), 2) : G$ = LEFT$("-", -(V# < 0))
8060 IF RIGHT$(T$, 1) = "0" THEN T$ = LEFT$(T$, LEN(T$) - 1) : GOTO 8060
8070 IF E < -4 OR E > 6 THEN 8110
8080 IF E < 0 THEN S$ = G$ + "0." + STRING$(-E - 1, "0") + T$ : RETURN
8090 IF LEN(T$) <= E + 1 THEN S$ = G$ + T$ + STRING$(E + 1 - LEN(T$), "0") : RETURN
8100 S$ = G$ + LEFT$(T$, E + 1) + "." + MID$(T$, E + 2) : RETURN
8110 S$ = G$ + LEFT$(T$, 1) : IF LEN(T$) > 1 THEN S$ = S$ + "." + MID$(T$, 2)
8120 X$ = STR$(E) : IF E >= 0 THEN X$ = MID$(X$, 2)
8130 S$ = S$ + "E" + X$ : RETURN
9000 PRINT "error"; ERR; "in line"; ERL
9010 SYSTEM
