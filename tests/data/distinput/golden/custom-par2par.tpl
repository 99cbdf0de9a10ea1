ptf @
* parameter data
wc3bar_1 = 0.3
wc3bar_2 = 0.3
wc15bar_1 = @wc15bar_1    @
wc15bar_2 = @wc15bar_2    @
bd_1 = 1.4
bd_2 = 1.45
wr_1 = 0.05
wr_2 = 0.05
por_1 = 1-(bd_1/2.65)
por_2 = 1-(bd_2/2.65)
ws_1 = 1*por_1
ws_2 = 1*por_2
a2_1 = 0.25
a2_2 = 0.25
s2_1 = exp((log((wc3bar_1-wr_1) * 333^a2_1) - log(ws_1-wr_1))/a2_1)
s2_2 = exp((log((wc3bar_2-wr_2) * 333^a2_2) - log(ws_2-wr_2))/a2_2)
c1_1 = @c1_1    @
c1_2 = @c1_2    @
lKs_1 = c1_1
lKs_2 = c1_2
s1_1 = 22
s1_2 = 22
n2_1 = 2+3*a2_1
n2_2 = 2+3*a2_2
c2_1 = c1_1 * ((s1_1)^(n2_1-(2)))
c2_2 = c1_2 * ((s1_2)^(n2_2-(2)))
wc10bar_1 = wr_1+(((ws_1-wr_1-((0.015)*s2_1))*s2_1^(a2_1))*(100^(-a2_1)))
wc10bar_2 = wr_2+(((ws_2-wr_2-((0.015)*s2_2))*s2_2^(a2_2))*(100^(-a2_2)))
* template and model input data
"./DistInput/qvdat.tpl"    "./nivor.dat"
