ptf @
= NIVOR2 ENGINE INPUT
=
=  SOIL HORIZON PHYSICAL PROPERTIES
=    name, then method, particle density, bulk density, porosity, sand, silt, clay
Horizon 1
0  2.65  @bd_1        @  @por_1       @  0.4  0.4  0.2  
Horizon 2
0  2.65  @bd_2        @  @por_2       @  0.4  0.4  0.2  
Horizon 3
0  2.65  @bd_3        @  @por_3       @  0.4  0.4  0.2  
Horizon 4
0  2.65  @bd_4        @  @por_4       @  0.4  0.4  0.2  
Horizon 5
0  2.65  @bd_5        @  @por_5       @  0.4  0.4  0.2  
Horizon 6
0  2.65  @bd_6        @  @por_6       @  0.4  0.4  0.2  
Horizon 7
0  2.65  @bd_7        @  @por_7       @  0.4  0.4  0.2  
Horizon 8
0  2.65  @bd_8        @  @por_8       @  0.4  0.4  0.2  
Horizon 9
0  2.65  @bd_9        @  @por_9       @  0.4  0.4  0.2  
Horizon 10
0  2.65  @bd_0        @  @por_0       @  0.4  0.4  0.2  
=  SOIL HYDRAULIC PROPERTIES
=
1  @s2_1        @  @a2_1        @  @n2_1        @  @c1_1        @  @wr_1        @  @ws_1        @  
@wc3bar_1     @  @wc10bar_1     @  @wc15bar_1     @  @s1_1        @  @c2_1        @  2  0.015  
@lKs_1       @
2  @s2_2        @  @a2_2        @  @n2_2        @  @c1_2        @  @wr_2        @  @ws_2        @  
@wc3bar_2     @  @wc10bar_2     @  @wc15bar_2     @  @s1_2        @  @c2_2        @  2  0.015  
@lKs_2       @
3  @s2_3        @  @a2_3        @  @n2_3        @  @c1_3        @  @wr_3        @  @ws_3        @  
@wc3bar_3     @  @wc10bar_3     @  @wc15bar_3     @  @s1_3        @  @c2_3        @  2  0.015  
@lKs_3       @
4  @s2_4        @  @a2_4        @  @n2_4        @  @c1_4        @  @wr_4        @  @ws_4        @  
@wc3bar_4     @  @wc10bar_4     @  @wc15bar_4     @  @s1_4        @  @c2_4        @  2  0.015  
@lKs_4       @
5  @s2_5        @  @a2_5        @  @n2_5        @  @c1_5        @  @wr_5        @  @ws_5        @  
@wc3bar_5     @  @wc10bar_5     @  @wc15bar_5     @  @s1_5        @  @c2_5        @  2  0.015  
@lKs_5       @
6  @s2_6        @  @a2_6        @  @n2_6        @  @c1_6        @  @wr_6        @  @ws_6        @  
@wc3bar_6     @  @wc10bar_6     @  @wc15bar_6     @  @s1_6        @  @c2_6        @  2  0.015  
@lKs_6       @
7  @s2_7        @  @a2_7        @  @n2_7        @  @c1_7        @  @wr_7        @  @ws_7        @  
@wc3bar_7     @  @wc10bar_7     @  @wc15bar_7     @  @s1_7        @  @c2_7        @  2  0.015  
@lKs_7       @
8  @s2_8        @  @a2_8        @  @n2_8        @  @c1_8        @  @wr_8        @  @ws_8        @  
@wc3bar_8     @  @wc10bar_8     @  @wc15bar_8     @  @s1_8        @  @c2_8        @  2  0.015  
@lKs_8       @
9  @s2_9        @  @a2_9        @  @n2_9        @  @c1_9        @  @wr_9        @  @ws_9        @  
@wc3bar_9     @  @wc10bar_9     @  @wc15bar_9     @  @s1_9        @  @c2_9        @  2  0.015  
@lKs_9       @
10  @s2_0        @  @a2_0        @  @n2_0        @  @c1_0        @  @wr_0        @  @ws_0        @  
@wc3bar_0     @  @wc10bar_0     @  @wc15bar_0     @  @s1_0        @  @c2_0        @  2  0.015  
@lKs_0       @
=  SOIL HEAT MODEL
1 0.002
1 0.002
1 0.002
1 0.002
1 0.002
1 0.002
1 0.002
1 0.002
1 0.002
1 0.002
= M A C R O P O R E  and  I N F I L T R A T I O N 
=
1  @chc         @ 2 0.9 0.001 5000 5 0.5 0 0 1 100 1000 5 0  @lhg         @ -15000 -330 -15000 
=  MICROPORES
0 1 0
0
0
0
0
0
0
0
0
0
0
=  macropore information
1 0.5 @expr        @
@eli         @ 0.3
@tmac        @ @macrad      @ 0.05 10 10 0.5
@tmac        @ @macrad      @ 0.05 10 10 0.5
@tmac        @ @macrad      @ 0.05 10 10 0.5
@tmac        @ @macrad      @ 0.05 10 10 0.5
@tmac        @ @macrad      @ 0.05 10 10 0.5
@tmac        @ @macrad      @ 0.05 10 10 0.5
@tmac        @ @macrad      @ 0.05 10 10 0.5
@tmac        @ @macrad      @ 0.05 10 10 0.5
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
