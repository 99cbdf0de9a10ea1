ptf @
* parameter data
1p1=@1p1@
1g2=@1g2@
* template and model input files
./DistInput/cul1.tpl     ./mzcer040.cul
