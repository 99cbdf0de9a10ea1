ptf @
* parameter data
wc3bar_1 = @wc3bar_1    @
wc3bar_2 = @wc3bar_2    @
wc15bar_1 = 0
wc15bar_2 = 0
bd_1 = @bd_1    @
bd_2 = @bd_2    @
wr_1 = 0
wr_2 = 0
por_1 = 1-(bd_1/2.65)
por_2 = 1-(bd_2/2.65)
ws_1 = 0
ws_2 = 0
a2_1 = 0
a2_2 = 0
s2_1 = 0
s2_2 = 0
c1_1 = 1.5
c1_2 = 1.4
lKs_1 = c1_1
lKs_2 = c1_2
s1_1 = 0
s1_2 = 0
n2_1 = 0
n2_2 = 0
c2_1 = 0
c2_2 = 0
wc10bar_1 = 0
wc10bar_2 = 0
* template and model input data
"./DistInput/qvdat.tpl"    "./nivor.dat"
