ptf @
* parameter data
wc3bar_1 = 0.3
wc3bar_2 = 0.3
wc15bar_1 = 0.12
wc15bar_2 = 0.12
macrad = @macrad    @
macden = 2.54648
tmac = 0.5*macden*macrad*macrad*3.14159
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
s2_1 = 20
s2_2 = 25
c1_1 = 1.5
c1_2 = 1.4
lKs_1 = c1_1
lKs_2 = c1_2
s1_1 = 22
s1_2 = 22
n2_1 = 2+3*a2_1
n2_2 = 2+3*a2_2
c2_1 = c1_1 * ((s1_1)^(n2_1-(2)))
c2_2 = c1_2 * ((s1_2)^(n2_2-(2)))
wc10bar_1 = 0.35
wc10bar_2 = 0.35
* template and model input data
"./DistInput/qvdat.tpl"    "./nivor.dat"
