ptf @
* parameter data
2pv=@2pv@
2pd=@2pd@
2p5=@2p5@
2g1=@2g1@
2g2=@2g2@
2g3=@2g3@
2ph=@2ph@
* template and model input files
./pest/cul1.tpl	"./Field_A/whcer040.cul"
./pest/cul1.tpl	"./Field_B/whcer040.cul"
