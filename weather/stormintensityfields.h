#ifndef WEATHER_STORMINTENSITYFIELDS_H
#define WEATHER_STORMINTENSITYFIELDS_H

// The minimum and maximum storm intensity (cm/hr) of the dialogs that make
// breakpoint files, taken and checked alike where they are typed: numbers
// from 0 to 100, a maximum above 0 (at 0 every storm would be squeezed
// into no time), and a minimum not above the maximum (light rain is
// stretched to the minimum, which would put storms past the stated
// maximum). A refusal names the field and puts the focus on it.
//
//   void CMyDlg::DoDataExchange(CDataExchange* pDX)
//   {
//       DDX_StormIntensities(pDX, IDC_MIN_INTENSITY, m_fMin, IDC_MAX_INTENSITY, m_fMax);
//   }

class CDataExchange;

void DDX_StormIntensities(CDataExchange* pDX, int minId, float& minimum, int maxId, float& maximum);

#endif
