ptf @
= NIVOR2 ENGINE INPUT
=
=  SOIL HORIZON PHYSICAL PROPERTIES
=    name, then method, particle density, bulk density, porosity, sand, silt, clay
Horizon 1
0  2.65  @bd_1        @  @por_1       @  0.4  0.4  0.2  
Horizon 2
0  2.65  @bd_2        @  @por_2       @  0.4  0.4  0.2  
=  SOIL HYDRAULIC PROPERTIES
=
1  @s2_1        @  @a2_1        @  @n2_1        @  @c1_1        @  @wr_1        @  @ws_1        @  
@wc3bar_1     @  @wc10bar_1     @  @wc15bar_1     @  @s1_1        @  @c2_1        @  2  0.015  
@lKs_1       @
2  @s2_2        @  @a2_2        @  @n2_2        @  @c1_2        @  @wr_2        @  @ws_2        @  
@wc3bar_2     @  @wc10bar_2     @  @wc15bar_2     @  @s1_2        @  @c2_2        @  2  0.015  
@lKs_2       @
=  SOIL HEAT MODEL
1 0.002
1 0.002
= M A C R O P O R E  and  I N F I L T R A T I O N 
=
1  @chc         @ 2 0.9 0.001 5000 5 0.5 0 0 1 100 1000 5 0  @lhg         @ -15000 -330 -15000 
=  MICROPORES
0 1 0
0
0
=  macropore information
1 0.5 @expr        @
@eli         @ 0.3
@tmac        @ @macrad      @ 0.05 10 10 0.5
@tmac        @ @macrad      @ 0.05 10 10 0.5
=  P E S T I C I D E S 
2
Atrazine
215.7 0.0003 0 -1 0.5 -1 0 -1 0 -1 0 2.6 0
0.3 25 54 54 0.7 0 100
0.7 0.5 0.5 0.3
1.7 0 0.9 100 0 0 7 0.5 10 0.01
Metolachlor
215.7 0.0003 0 -1 @dpfp_2       @ -1 0 -1 0 -1 0 2.6 0 
0.3 25 54 54 0.7 0 100
0.7 0.5 0.5 0.3
1.7 0 0.9 @koc_2        @ 0 0 7 0.5 10 0.01 
=  Degradation Halflives (SET EQUAL TO -1 IF NOT USED)
-1 -1 -1 -1 -1 -1 10 -1 -1 30 45 60 20 -1
-1 -1 -1 -1 -1 -1 @ssbh_2       @ -1 -1 @splh_2       @ @aero_2       @ @anaero_2     @ @ssah_2       @ -1 
=  CROPS
1
7001  maize
=  OM TRANSFORMATION DISTRIBUTION CONSTANTS
@sToi        @  0.2  0.3  0.05  0.4  0.02  
=  NUTRIENT VALUES
0 0 0 0.2 @efden2      @ 1 1 1 
=  REACTION RATE CONSTANTS
1e-05  @nitri       @  3e-07  0.4  0.05  0.02  
=  DECAY VALUES
@srp         @  0.0002  3e-05  4e-06  5e-07  
=  PLANTINGS
0
