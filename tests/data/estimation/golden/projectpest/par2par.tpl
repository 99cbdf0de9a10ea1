ptf @
* parameter data
wc3bar_1 = 0.3
wc3bar_2 = 0.3
wc15bar_1 = 0.12
wc15bar_2 = 0.12
expr = @expr    @
eli = @eli    @
chc = @chc    @
lhg = @lhg    @
macrad = @macrad    @
macden = @macden    @
tmac = 0.5*macden*macrad*macrad*3.14159
stoi = @stoi    @
nitri = @nitri    @
srp = @srp    @
efden2 = @efden2    @
bd_1 = @bd_1    @
bd_2 = @bd_2    @
wr_1 = 0.05
wr_2 = 0.05
por_1 = 1-(bd_1/2.65)
por_2 = 1-(bd_2/2.65)
ws_1 = 1*por_1
ws_2 = 1*por_2
a2_1 = @a2_1    @
a2_2 = @a2_2    @
s2_1 = @s2_1    @
s2_2 = @s2_2    @
c1_1 = @c1_1    @
c1_2 = @c1_2    @
lKs_1 = @lKs_1    @
lKs_2 = @lKs_2    @
s1_1 = 22
s1_2 = 22
n2_1 = 2+3*a2_1
n2_2 = 2+3*a2_2
c2_1 = c1_1 * ((s1_1)^(n2_1-(2)))
c2_2 = c1_2 * ((s1_2)^(n2_2-(2)))
wc10bar_1 = 0.35
wc10bar_2 = 0.35
dpfp_2 = @dpfp_2    @
koc_2 = @koc_2    @
splh_2 = @splh_2    @
ssah_2 = @ssah_2    @
ssbh_2 = @ssbh_2    @
aero_2 = @aero_2    @
anaero_2 =  @anaero_2    @
* template and model input data
./pest/S1qvdat.tpl	"./Field_A/NIVOR.DAT"
./pest/S2qvdat.tpl	"./Field_B/NIVOR.DAT"
