NIVOR2-2D
*****************************
* Plot Definitions     *
 *  - Number of Columns *
*  - Number of Subplots *
*****************************
  3 1
*****************************
* Subplot Definitions     *
*****************************
1
0  2
1 2
Soil water and nitrate in the top layer of the field
Day of the year since the start (days)
Water content and nitrate (cm3/cm3)
*****************************
*   COLUMN LABELS     *
*****************************
  Day  
Water
Nitrate
****************** DATA STARTS HERE *****************
1992
1 0.25 3.5
56	0.30	n/a
57 -999999 4.25