10 REM Reads a Quelmora listing as a text file into arrays and prints what it read.
20 REM Runs in PC-BASIC (Debian package python3-pcbasic), a GW-BASIC, the listing
30 REM named by LISTING, a path below the folder PC-BASIC is started in:
40 REM   LISTING=model.b pcbasic /path/to/pcbasic.bas -n -q -o=/dev/stdout </dev/null
50 REM What it cannot do: GW-BASIC cannot load a listing as a program (the tag line
60 REM has no line number, a plain listing has none at all), so the program reads it
70 REM with LINE INPUT and takes the items after "DATA " itself; either flavour, as
80 REM the editor saves it. A path above that folder cannot be opened.
90 REM At most 1000 vertices and 1000 faces, which fit in GW-BASIC's 64 KB as
100 REM the listing itself stays in its file; a full listing takes about a minute.
110 REM Coordinates are read in double precision ("D" in place of "E"), since a
112 REM single-precision VAL is at times one float step off. Lines end in CR LF.
120 DEFINT A-Z
130 DIM VX#(999), VY#(999), VZ#(999), FC(999, 3), FK(999), P#(40)
140 ON ERROR GOTO 9000
150 L$ = ENVIRON$("LISTING")
160 IF L$ = "" THEN PRINT "LISTING is not set" : SYSTEM
170 OPEN L$ FOR INPUT AS #1
180 R = 0 : REM 1 while items of the current DATA line are left in W$
185 REM P#(E + 20) = 10 ^ E, for scaling a coordinate to its seven digits
190 P#(20) = 1 : FOR K = 1 TO 20 : P#(20 + K) = P#(19 + K) * 10 : P#(20 - K) = P#(21 - K) / 10 : NEXT K
195 REM An item as a double: "1.5E-5" read as "1.5D-5", "2.5" as "2.5D"
196 DEF FNX#(T$) = VAL(LEFT$(T$, INSTR(T$ + "E", "E") - 1) + "D" + MID$(T$, INSTR(T$ + "E", "E") + 1))
200 REM ---- vertices: the count, then x, y, z of each
210 GOSUB 6000 : N = VAL(T$)
220 IF N < 0 OR N > 1000 THEN PRINT "bad vertex count"; N : SYSTEM
230 FOR I = 0 TO N - 1
240 GOSUB 6000 : VX#(I) = FNX#(T$)
250 GOSUB 6000 : VY#(I) = FNX#(T$)
260 GOSUB 6000 : VZ#(I) = FNX#(T$)
270 NEXT I
300 REM ---- faces: the count, then each corner list, written ,(a,b,c) or ,(a,b,c,d)
310 GOSUB 6000 : M = VAL(T$)
320 IF M < 0 OR M > 1000 THEN PRINT "bad face count"; M : SYSTEM
330 FOR J = 0 TO M - 1
340 GOSUB 7000
350 NEXT J
360 CLOSE #1
400 REM ---- what was read
410 PRINT "vertices"; STR$(N)
420 FOR I = 0 TO N - 1
430 P$ = "vertex" + STR$(I) + ":"
440 V# = VX#(I) : GOSUB 8000 : P$ = P$ + " " + S$
450 V# = VY#(I) : GOSUB 8000 : P$ = P$ + " " + S$
460 V# = VZ#(I) : GOSUB 8000 : P$ = P$ + " " + S$
470 PRINT P$
480 NEXT I
490 PRINT "faces"; STR$(M)
500 FOR J = 0 TO M - 1
510 P$ = "face" + STR$(J) + ":"
520 REM STR$ of a corner starts with its sign space, which parts the corners
525 FOR K = 0 TO FK(J) - 1
530 P$ = P$ + STR$(FC(J, K))
540 NEXT K
550 PRINT P$
560 NEXT J
570 SYSTEM
6000 REM ---- T$ = the next item after a "DATA "; lines without one are stepped over
6010 IF R THEN 6060
6020 IF EOF(1) THEN PRINT "the listing ends early" : SYSTEM
6030 LINE INPUT #1, W$
6040 Q = INSTR(W$, "DATA ") : IF Q = 0 THEN 6020
6050 W$ = MID$(W$, Q + 5) : R = 1
6060 Q = INSTR(W$, ",")
6070 IF Q = 0 THEN T$ = W$ : R = 0 : RETURN
6080 T$ = LEFT$(W$, Q - 1) : W$ = MID$(W$, Q + 1)
6090 RETURN
7000 REM ---- face J: an empty item, then "(a", "b", ... up to the item ending in ")"
7010 GOSUB 6000
7020 FK(J) = 0
7030 GOSUB 6000
7040 IF LEFT$(T$, 1) = "(" THEN T$ = MID$(T$, 2)
7050 Z = 0
7060 IF RIGHT$(T$, 1) = ")" THEN T$ = LEFT$(T$, LEN(T$) - 1) : Z = 1
7070 IF FK(J) < 4 THEN FC(J, FK(J)) = VAL(T$) : FK(J) = FK(J) + 1
7080 IF Z = 0 THEN 7030
7090 RETURN
8000 REM ---- S$ = V# as the listing writes it: 7 significant digits, no spaces
8010 IF V# = 0 THEN S$ = "0" : RETURN
8020 A# = ABS(V#)
8030 REM E = the decimal exponent, 1 <= A# / 10 ^ E < 10; LOG may put it one off
8040 E = INT(LOG(A#) * .4342945)
8050 IF A# < P#(E + 20) THEN E = E - 1
8060 IF A# >= P#(E + 21) THEN E = E + 1
8100 D# = INT(A# * P#(26 - E) + .5#)
8110 IF D# >= 10000000# THEN D# = 1000000# : E = E + 1
8120 REM the seven digits without their leading space and trailing zeros
8130 T$ = MID$(STR$(D#), 2)
8140 G$ = "" : IF V# < 0 THEN G$ = "-"
8150 IF LEN(T$) > 1 AND RIGHT$(T$, 1) = "0" THEN T$ = LEFT$(T$, LEN(T$) - 1) : GOTO 8150
8160 IF E < -4 OR E > 6 THEN 8230
8170 REM fixed notation
8180 IF E < 0 THEN S$ = G$ + "0." + STRING$(-E - 1, "0") + T$ : RETURN
8190 IF LEN(T$) <= E + 1 THEN S$ = G$ + T$ + STRING$(E + 1 - LEN(T$), "0") : RETURN
8200 S$ = G$ + LEFT$(T$, E + 1) + "." + MID$(T$, E + 2)
8210 RETURN
8220 REM scientific notation
8230 S$ = G$ + LEFT$(T$, 1)
8240 IF LEN(T$) > 1 THEN S$ = S$ + "." + MID$(T$, 2)
8250 X$ = STR$(E) : IF E >= 0 THEN X$ = MID$(X$, 2) : REM no sign space
8270 S$ = S$ + "E" + X$
8280 RETURN
9000 PRINT "error"; ERR; "in line"; ERL
9010 SYSTEM
